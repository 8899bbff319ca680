/*
 * Checks command line values and turns each refusal into one plain line. The validator makers hand
 * CLI11 a function that returns an empty string for a good value and the refusal otherwise, while
 * the size and file checks throw UsageError with the same kind of text. Number parsing goes
 * through from_chars, which ignores the locale and reports where it stopped, so trailing
 * characters are caught. plainMessage covers the refusals CLI11 words itself.
 */
#include "app/Arguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/UsageError.h"

namespace app::arguments {

namespace {

std::string inQuotes(const std::string& text) { return "'" + text + "'"; }

std::string range(long long lo, long long hi) { return "from " + std::to_string(lo) + " to " + std::to_string(hi); }

// Digits only, no sign or blanks, and nothing after them.
bool toWhole(std::string_view text, long long& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}

// A whole number written out, but too long for any range we take.
bool isHugeWhole(std::string_view text) {
    // On overflow from_chars still moves ptr past all the digits, so 99999999999999999999 counts
    // as huge but the same digits followed by "x" do not.
    long long ignored = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, ignored);
    return ec == std::errc::result_out_of_range && ptr == end;
}

}  // namespace

CLI::Validator seconds(double max) {
    // The limit is rounded once, so the check and the message name the same number: a max of 59.6
    // gives 60 in both.
    const long long top = std::llround(max);
    return CLI::Validator(
        [top](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, v);
            if (ptr != end || text.empty()) return inQuotes(text) + " is not a number";
            // "nan" parses without an error and would slip through the range check below, since
            // every comparison with it is false. "1e999" ends here through ec.
            if (ec != std::errc{} || !std::isfinite(v)) return inQuotes(text) + " is not a finite number";
            if (v < 0 || v > static_cast<double>(top)) return inQuotes(text) + " is not " + range(0, top) + " seconds";
            return {};
        },
        range(0, top), "seconds");
}

CLI::Validator wholeNumber(long long lo, long long hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            long long v = 0;
            // Must come before toWhole, which also fails on an overflowing number and would have
            // it called not a whole number.
            if (isHugeWhole(text)) return inQuotes(text) + " is not " + range(lo, hi);
            if (!toWhole(text, v)) return inQuotes(text) + " is not a whole number";
            if (v < lo || v > hi) return inQuotes(text) + " is not " + range(lo, hi);
            return {};
        },
        range(lo, hi), "whole number");
}

void parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    long long w = 0, h = 0;
    // For "1280x720" x is 4, leaving "1280" and "720". A missing side is an empty text, which
    // toWhole refuses, and "1x2x3" fails on its second part, "2x3". Because toWhole runs first,
    // text[x + 1] is read only when something follows the x.
    if (x == std::string::npos || !toWhole(std::string_view(text).substr(0, x), w) ||
        !toWhole(std::string_view(text).substr(x + 1), h) || text[0] == '+' || text[x + 1] == '+')
        throw UsageError("--size: " + inQuotes(text) + " is not WIDTHxHEIGHT, like 1280x720");
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide)
        throw UsageError("--size: " + inQuotes(text) + " has a side not " + range(kMinSide, kMaxSide));
    // The range check has passed, so the casts lose nothing; on a refusal width and height keep
    // their old values.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

void checkWritableFile(const std::string& what, const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path path(file);
    // A bare name such as "out.png" has an empty parent path, which stands for the current folder.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw UsageError(what + ": no folder " + inQuotes(folder.string()) + " to write " + inQuotes(file) + " in");
    if (fs::is_directory(path, ec)) throw UsageError(what + ": " + inQuotes(file) + " is a folder");
    // Opening it is the one test that holds for every kind of folder and user (root included).
    // A link counts as there even when what it points at is not yet: the test must not remove
    // the link itself, only a file it made.
    const bool existed = fs::exists(fs::symlink_status(path, ec));
    // Append mode leaves the contents of an existing file alone. The stream is a temporary, closed
    // again before the remove below.
    if (!std::ofstream(path, std::ios::app))
        throw UsageError(what + ": cannot write " + inQuotes(file) + " (" + std::strerror(errno) + ")");
    if (!existed) fs::remove(path, ec);
}

void checkPictureFile(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    // "shot.PNG" passes too. The unsigned char matters: tolower is undefined for negative char
    // values. A file named just ".png" has no extension and is refused.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".png") throw UsageError("shot: " + inQuotes(file) + " is not a .png file");
    checkWritableFile("shot", file);
}

CLI::Validator choice(std::vector<std::string> choices) {
    std::string names;
    // Joins the names for the message: three become "a, b or c", two "a or b". Testing i == 0
    // first keeps a lone name free of " or ".
    for (size_t i = 0; i < choices.size(); ++i)
        names += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    return CLI::Validator(
        [choices, names](std::string& text) -> std::string {
            if (std::find(choices.begin(), choices.end(), text) != choices.end()) return {};
            return inQuotes(text) + " is not " + names;
        },
        names, "choice");
}

CLI::Validator existingFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            // Asked before exists, which is true for a folder as well.
            if (std::filesystem::is_directory(text, ec)) return inQuotes(text) + " is a folder, not a file";
            if (!std::filesystem::exists(text, ec)) return "no file " + inQuotes(text);
            return {};
        },
        "FILE", "existing file");
}

// Tells the cases apart by the exception's type and then by words in CLI11's own English text, so
// a change of that wording would change which branch is taken.
std::string plainMessage(const CLI::ParseError& error) {
    const std::string what = error.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        // "--car: 1 required INT missing" gives "--car"; without a colon the whole text is kept.
        const std::string option = what.substr(0, what.find(':'));
        if (what.find("missing") != std::string::npos) return option + " needs a value";
        if (what.find("At Most") != std::string::npos) return option + " is given more than once";
        return option + " takes no value";
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error) && what.find("subcommand") != std::string::npos)
        return "save needs show or set";
    return what;
}

}  // namespace app::arguments
