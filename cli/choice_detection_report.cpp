/*
 * Turns final-block detection into either one settled choice or a printed report.
 * SingleFittingChoice serves the -c auto path and raises, naming the candidates, when the count is
 * not exactly one. ReportFittingChoices serves --detect: it derives the keys from the passphrase
 * once for all sources and carries on past a source that fails. Both word the none and several
 * cases through the same NoneFits and SeveralFit helpers.
 */
#include "cli/choice_detection_report.h"

#include <stdexcept>

#include "app/choice_detection.h"
#include "app/operation_runner.h"
#include "ciphers/secure_wipe.h"

namespace quorvane::cli {

namespace {

std::string_view ItemOf(int choice) {
    // There is no range check here: the index that DetectChoices returns is used directly as a
    // position in CipherChoices().
    return CipherChoices()[static_cast<std::size_t>(choice)].item;
}

std::string CandidateList(const std::vector<DetectedChoice>& detected) {
    std::string list;
    for (const DetectedChoice& candidate : detected) {
        // A separator goes only between items, so candidates A, B and C give "A, B, C" with no
        // leading comma.
        list += (list.empty() ? "" : ", ") + std::string(ItemOf(candidate.choice));
    }
    return list;
}

std::string NoneFits(const std::string& source) {
    return source + ": no cipher choice fits this passphrase";
}

std::string SeveralFit(const std::string& source, const std::vector<DetectedChoice>& detected) {
    return source + ": " + std::to_string(detected.size()) + " cipher choices fit (" + CandidateList(detected) +
           "); the file alone cannot tell which one made it";
}

}  // namespace

int SingleFittingChoice(const std::string& source, const OperationKeys& keys) {
    const std::vector<DetectedChoice> detected = DetectChoices(source, keys);
    if (detected.empty()) throw std::runtime_error(NoneFits(source));
    if (detected.size() > 1) throw std::runtime_error(SeveralFit(source, detected) + "; give it with -c");
    return detected.front().choice;
}

int ReportFittingChoices(const std::vector<std::string>& sources, const std::string& passphrase, bool quiet,
                         std::ostream& out, std::ostream& errors) {
    OperationKeys keys{};
    // The keys are wiped on every way out, including exceptions from RefreshKeys or DetectChoices.
    const ScopedWipe wipeKeys(keys);
    RefreshKeys(keys, passphrase);
    bool everyOneSingle = true;
    for (const std::string& source : sources) {
        try {
            const std::vector<DetectedChoice> detected = DetectChoices(source, keys);
            // The count is taken before the quiet check, so -q changes what is printed but not the
            // exit status.
            everyOneSingle &= detected.size() == 1;
            if (quiet) continue;
            for (const DetectedChoice& candidate : detected) {
                out << source << ": " << ItemOf(candidate.choice) << ", " << GroupedDigits(candidate.plainSize)
                    << " bytes\n";
            }
            if (detected.empty()) out << NoneFits(source) << "\n";
            // A source with several fits first gets one line per candidate above, then this
            // summary line.
            if (detected.size() > 1) out << SeveralFit(source, detected) << "\n";
        } catch (const std::exception& error) {
            errors << "quorvane-cli: " << error.what() << std::endl;
            // A source that cannot be read counts as not single, so the run exits 1 even when
            // every other source fits exactly one choice.
            everyOneSingle = false;
        }
    }
    return everyOneSingle ? 0 : 1;
}

}  // namespace quorvane::cli
