#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

// Pictures by name, as UI images and the GUI pass name them. Content code adds pictures it
// makes; any other name is read once from the data folder (with or without ".png") or as a
// path. A name that resolves to nothing is reported once and draws as plain colour.
class TextureLibrary {
public:
    static void add(std::string name, std::shared_ptr<Texture> texture);
    static void remove(std::string_view name);
    static std::shared_ptr<Texture> find(std::string_view name);
    static void clear();
};

}  // namespace engine
