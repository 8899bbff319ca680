#pragma once

#include <string>
#include <vector>

// CLI11 is heavy to compile: only the files that build the command line include it.
namespace CLI {
class Validator;
class ParseError;
}

namespace app {

// The rules for the command line's values, each refusing in one plain line that quotes the
// value, instead of CLI11's own messages (which spell out the type's whole range).
namespace arguments {

// A finite number of seconds from 0 to max.
CLI::Validator seconds(double max);

// A whole number from lo to hi.
CLI::Validator wholeNumber(long long lo, long long hi);

// "1280x720" into width and height, each from kMinSide to kMaxSide.
inline constexpr int kMinSide = 16;
inline constexpr int kMaxSide = 8192;
void parseSize(const std::string& text, int& width, int& height);

// A file to write, found out before a long run rather than after it: its folder exists and the
// file can be opened for writing. what names the argument in the message.
void checkWritableFile(const std::string& what, const std::string& file);

// A picture to write: a .png file in a folder that exists and can be written to.
void checkPictureFile(const std::string& file);

// One of the named choices ("endless", "time-attack").
CLI::Validator choice(std::vector<std::string> choices);

// A file that exists and is not a folder.
CLI::Validator existingFile();

// CLI11's own refusals in plain words: "--car needs a value" rather than "1 required INT
// missing", "--car is given twice" rather than "At Most 1 required but received 2".
std::string plainMessage(const CLI::ParseError& error);

}  // namespace arguments

}  // namespace app
