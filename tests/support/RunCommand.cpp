/*
 * Splits one command string into words, puts the program's path in front and passes the list to
 * runProcess, whose exit code and output become the CommandResult.
 */
#include "support/RunCommand.h"

#include <vector>

#include "support/Process.h"

namespace testsupport {

namespace {
// Splits on blanks; single quotes group a word, as in a shell.
std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> out;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : s) {
        if (c == '\'') {
            quoted = !quoted;
            // A quote starts a word even with nothing inside, so '' yields an empty argument, and
            // a'b c'd yields the single word "ab cd".
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n')) {
            if (inWord) out.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) out.push_back(word);
    return out;
}
}  // namespace

CommandResult runOvertake(const std::string& args) {
    std::vector<std::string> argv{OVERTAKE_EXE};
    for (auto& w : splitWords(args)) argv.push_back(std::move(w));
    const ProcessResult p = runProcess(argv);
    return CommandResult{p.exitCode, p.out, p.err};
}

}  // namespace testsupport
