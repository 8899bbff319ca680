#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// One logged error per distinct text: a component whose content or partner is missing says so
// the first time, not on every frame it runs into it.
class ErrorOnce {
public:
    void operator()(std::string_view text);
    bool reported(std::string_view text) const;

private:
    std::vector<std::string> said_;
};

}  // namespace game
