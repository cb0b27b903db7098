#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace quorvane {

// The window's two browse dialogs, behind an interface so that tests can
// answer them. Each returns the chosen path, or nothing when the user cancels.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Any name is accepted, also one of a file that does not exist.
    virtual std::optional<QString> ChooseSource(QWidget* parent, const QString& startPath) = 0;
    // An existing file is chosen without a question.
    virtual std::optional<QString> ChooseDestination(QWidget* parent, const QString& startPath) = 0;
};

// The toolkit's own dialogs, with no filter, title or default extension.
class ToolkitFileDialogs : public FileDialogs {
public:
    std::optional<QString> ChooseSource(QWidget* parent, const QString& startPath) override;
    std::optional<QString> ChooseDestination(QWidget* parent, const QString& startPath) override;
};

}  // namespace quorvane
