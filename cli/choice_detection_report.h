#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/cipher_choices.h"

namespace quorvane::cli {

// The one choice whose final block fits the source under keys; raises an error
// that names the candidates when there is none or more than one.
int SingleFittingChoice(const std::string& source, const OperationKeys& keys);

// --detect: for each source, one line per fitting choice with the plain size it
// implies ("informe.doc: Rijndael (CBC), 4,099 bytes"), or a line saying that
// none or several fit. Returns 0 when every source has exactly one choice.
int ReportFittingChoices(const std::vector<std::string>& sources, const std::string& passphrase, bool quiet,
                         std::ostream& out, std::ostream& errors);

}  // namespace quorvane::cli
