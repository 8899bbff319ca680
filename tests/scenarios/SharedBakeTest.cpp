// What scene loads share: meshes baked once per process and handed to every later load, a
// builder reused from piece to piece, and the bounded store that keeps them. A shared mesh must be
// exactly what a fresh bake gives, or a second visit to a map would look different from the first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/data/Theme.h"
#include "content/data/Tuning.h"
#include "content/models/BakeCache.h"
#include "content/models/EnvironmentPieces.h"
#include "content/models/Visuals.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace scenarios_shared_bake_test {

using content::MeshBuilder;
using content::Visuals;

// Same vertices (every field) and indices, or both missing.
void expectSameMesh(const std::shared_ptr<engine::Mesh>& a, const std::shared_ptr<engine::Mesh>& b,
                    const std::string& what) {
    // One missing mesh against a present one fails here, and two missing ones pass and end at the
    // next line. ASSERT leaves only this helper, so the calling test goes on to its next
    // comparison.
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (!a) return;
    // Must come before the loop, which uses the first mesh's indices to read the second.
    ASSERT_EQ(a->vertices().size(), b->vertices().size()) << what;
    EXPECT_EQ(a->indices(), b->indices()) << what;
    for (size_t i = 0; i < a->vertices().size(); ++i) {
        const engine::Mesh::Vertex &x = a->vertices()[i], &y = b->vertices()[i];
        // Compared without a tolerance: the same input through the same code should give the same
        // values. Only the first difference is reported, to keep one bad mesh from filling the
        // log.
        if (x.position != y.position || x.normal != y.normal || x.uv != y.uv || x.color != y.color) {
            ADD_FAILURE() << what << ": vertex " << i << " differs";
            return;
        }
    }
}

// Each slot used here has a colour of its own, with grey for the rest such as "post", so faces
// that land in the wrong slot show up as a difference in vertex colour.
glm::vec3 slotColour(const std::string& slot) {
    return slot == "wall" ? glm::vec3(0.5f, 0.4f, 0.3f) : slot == "lampHead" ? glm::vec3(1, 0.9f, 0.6f) : glm::vec3(0.2f);
}

// Only "lampHead" is named as a glow slot, so the lamp shape exercises both meshes of the result
// and the wall just the lit one.
Visuals::Baked bake(MeshBuilder& b) { return Visuals::bake(b, slotColour, {"lampHead"}); }

TEST(SharedBakeTest, AReusedBuilderBakesWhatAFreshOneDoes) {
    using Shape = std::function<void(MeshBuilder&)>;
    struct Case {
        const char* name;
        Shape before;  // baked first by the reused builder
        Shape shape;   // then baked by it and by a fresh one
    };
    const Shape wall = [](MeshBuilder& b) { b.box("wall", glm::vec3(0, 1, 0), glm::vec3(4, 2, 1)); };
    const Shape lamp = [](MeshBuilder& b) {
        b.cylinder("post", glm::vec3(2, 0, 0), 0.1f, 3.0f, 6);
        b.box("lampHead", glm::vec3(2, 3, 0), glm::vec3(0.5f, 0.2f, 0.3f));
    };
    // The order within a row is the point: leftovers can come from the same slots, from slots the
    // second shape lacks, or from a much larger piece. The last row bakes 200 boxes, 2400
    // triangles, before the small lamp.
    const Case cases[] = {
        {"the same slots again", wall, wall},
        {"other slots: nothing of the last piece stays", lamp, wall},
        {"a glow slot after none", wall, lamp},
        {"many faces, then few", [](MeshBuilder& b) { for (int i = 0; i < 200; ++i) b.box("wall", glm::vec3(i, 0, 0), glm::vec3(1)); },
         lamp},
    };
    for (const auto& c : cases) {
        MeshBuilder reused;
        c.before(reused);
        // The result is dropped. Nothing resets the builder by hand before the next shape, so
        // bake() itself has to leave it empty.
        bake(reused);
        c.shape(reused);
        const Visuals::Baked again = bake(reused);
        MeshBuilder fresh;
        c.shape(fresh);
        const Visuals::Baked expected = bake(fresh);
        expectSameMesh(again.lit, expected.lit, std::string(c.name) + " lit");
        expectSameMesh(again.glow, expected.glow, std::string(c.name) + " glow");
    }
}

// All boxes go into the same slot, "wall", so storage shared between two builders would show as
// extra triangles in the wrong one. A box has six faces of two triangles, 12 in all.
TEST(SharedBakeTest, ACopiedOrMovedBuilderWritesOnlyIntoItself) {
    MeshBuilder original;
    original.box("wall", glm::vec3(0), glm::vec3(1));
    MeshBuilder copy = original;
    copy.box("wall", glm::vec3(3, 0, 0), glm::vec3(1));
    EXPECT_EQ(original.triangleCount(), 12u);
    EXPECT_EQ(copy.triangleCount(), 24u);

    // The move carries over the copy's 24 triangles, and one more box makes 36. The moved-from
    // builder is not used again.
    MeshBuilder moved = std::move(copy);
    moved.box("wall", glm::vec3(6, 0, 0), glm::vec3(1));
    EXPECT_EQ(moved.triangleCount(), 36u);
    MeshBuilder assigned;
    // Assignment is checked apart from copy construction, as the target already exists: it takes
    // over 12 triangles and grows to 24 while the original stays at 12.
    assigned = original;
    assigned.box("wall", glm::vec3(9, 0, 0), glm::vec3(1));
    EXPECT_EQ(original.triangleCount(), 12u);
    EXPECT_EQ(assigned.triangleCount(), 24u);
}

TEST(SharedBakeTest, TheStoreMakesEachKeyOnceAndDropsTheOneUsedLongestAgo) {
    content::BakeCache<int, std::string> cache(2);
    int made = 0;
    // The inner lambda runs only when the store has no value for the key, so the counter tells a
    // hit from a miss.
    auto get = [&](int key) {
        return cache.get(key, [&] {
            ++made;
            return std::to_string(key);
        });
    };
    struct Step {
        const char* name;
        int key;
        bool makes;
    };
    // With room for two, using 1 again makes 2 the oldest, so 3 drops 2. Dropping by age of
    // insertion would have removed 1 instead and failed the fifth step. Then 1 is used once more,
    // 2 drops 3, and finally 3 drops 1.
    const Step steps[] = {
        {"first 1", 1, true},        {"first 2", 2, true}, {"1 again", 1, false},
        {"3 pushes out 2", 3, true}, {"1 stays", 1, false}, {"2 again pushes out 3", 2, true},
        {"3 again pushes out 1", 3, true},
    };
    std::shared_ptr<const std::string> kept;
    for (const auto& s : steps) {
        const int before = made;
        const auto value = get(s.key);
        // Keeps the value of key 1 from the first step; its entry is gone after the last one, and
        // the shared pointer alone keeps the string alive.
        if (!kept) kept = value;
        EXPECT_EQ(*value, std::to_string(s.key)) << s.name;
        EXPECT_EQ(made - before, s.makes ? 1 : 0) << s.name;
        EXPECT_LE(cache.size(), 2u) << s.name;
    }
    EXPECT_EQ(*kept, "1") << "a value handed out outlives its entry";
}

// The "Props" meshes of a fresh copy of `t`.
std::shared_ptr<engine::Mesh> propsOf(const engine::Template& t) {
    // Adds a new piece to the scene on every call. The template passed in may be a temporary,
    // since the returned shared pointer keeps the mesh alive. A piece without "Props" or without a
    // renderer on it gives null.
    engine::GameObject& piece = t.instantiate();
    engine::GameObject* props = piece.findChild("Props");
    if (!props) return nullptr;
    auto* renderer = props->getComponent<engine::MeshRenderer>();
    return renderer ? renderer->mesh : nullptr;
}

TEST(SharedBakeTest, ScenesShareSceneryThatMatchesAFreshBakeButNotAClearedOne) {
    // Not used by name except to live through the whole test, during which the templates are
    // instantiated.
    engine::Engine e;
    const content::Tuning& tuning = content::Tuning::standard();
    const content::Theme& city = content::Theme::get(content::Theme::Kind::City);
    const auto night = content::Theme::Lighting::Night;
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        // Two loads of the map: each builds its own templates.
        const auto first = propsOf(content::EnvironmentPieces::makeTemplate(index, tuning, city, night));
        const auto second = propsOf(content::EnvironmentPieces::makeTemplate(index, tuning, city, night));
        ASSERT_NE(first, nullptr);
        // Compares the pointers: an equal mesh baked a second time would fail.
        EXPECT_EQ(first, second) << "the second load bakes nothing";
        // The default Clearing stands for no clearing, matching the two calls above that leave it
        // out.
        const content::EnvironmentPieces::Baked fresh = content::EnvironmentPieces::bake(
            index, tuning.environment.pieceLength, tuning.light, city, night, content::EnvironmentPieces::Clearing());
        expectSameMesh(first, fresh.props.lit, "shared props");

        const content::EnvironmentPieces::Clearing clearing{glm::vec2(20.0f, 30.0f), 15.0f};
        const auto cleared = propsOf(content::EnvironmentPieces::makeTemplate(index, tuning, city, night, clearing));
        ASSERT_NE(cleared, nullptr);
        // The clearing changes the mesh, so it must count when a shared one is looked up;
        // otherwise props would stand inside it.
        EXPECT_NE(cleared, first);
        EXPECT_LT(cleared->vertices().size(), first->vertices().size()) << "the clearing holds no props";
    }
}

}  // namespace scenarios_shared_bake_test
