/*
 * Builds the player's car bodies out of boxes and tapered boxes from one constant table of
 * proportions, and gives out matching measures for placing colliders, lamps and effects. A kind's
 * name selects a row; the shared parts of the body are drawn first, then the extras that row
 * switches on. A name without a row gets CarModel's body and the default Outline, which describe
 * the coupé. The lamp offsets are written out both where the lamps are drawn and where the outline
 * is filled, so they have to change together or the glowing lamp faces leave the painted ones.
 */
#include "content/models/PlayerCarModel.h"

#include <array>

#include "content/models/CarModel.h"

namespace content {

namespace {

// A kind's proportions. The cabin is a glass house on the belt, its roof sliding back by the
// rake; bonnet and boot are low decks at either end.
struct Shape {
    const char* kind;
    float length, width, bottom, belt;
    // The bonnet is drawn without a test for zero and its top is 0.2 shorter than its base, so a
    // row needs a bonnet longer than that; only the boot may be 0.
    float bonnet, boot;                                // deck lengths (0: none)
    // Z runs forward, so a negative rake moves the roof back: the hatchback's cabin at -0.35 with
    // rake -0.2 has its roof centred at -0.55.
    float cabinZ, cabinLength, roofLength, cabinHeight, rake;
    // Measured from the car's origin to one axle, not between axles: 1.2 puts them 2.4 apart.
    float wheelbase;
    float wing;  // height of a rear wing over the belt (0: none)
    bool bed, scoop, stripes, roofLights, flares, vents, rails;
};

//                         len   wid  bottom belt  bonnet boot cabZ  cabL  roofL cabH  rake  wb    wing  bed    scoop  stripe lights flares vents  rails
constexpr std::array<Shape, 10> kShapes{{
    {"hatchback",          3.9f, 1.76f, -0.15f, 0.42f, 1.0f, 0.0f, -0.35f, 2.5f, 1.9f, 0.62f, -0.2f, 1.2f, 0.0f, false, false, false, false, false, false, false},
    {"saloon",             4.7f, 1.86f, -0.14f, 0.40f, 1.5f, 1.0f, -0.15f, 2.3f, 1.4f, 0.58f, -0.1f, 1.42f, 0.0f, false, false, false, false, false, false, false},
    {"estate",             4.8f, 1.86f, -0.14f, 0.42f, 1.4f, 0.0f, -0.55f, 3.1f, 2.7f, 0.60f, -0.25f, 1.45f, 0.0f, false, false, false, false, false, false, true},
    {"pickup",             5.1f, 1.96f, -0.05f, 0.62f, 1.5f, 0.0f, 0.45f, 1.4f, 1.0f, 0.72f, -0.1f, 1.6f, 0.0f, true, false, false, false, false, false, false},
    {"muscle",             4.8f, 1.96f, -0.14f, 0.42f, 1.9f, 0.9f, -0.55f, 2.0f, 1.1f, 0.48f, -0.2f, 1.45f, 0.0f, false, true, true, false, false, false, false},
    {"rally",              4.2f, 1.84f, -0.08f, 0.45f, 1.2f, 0.0f, -0.3f, 2.5f, 1.6f, 0.60f, -0.2f, 1.3f, 0.25f, false, false, true, true, true, false, false},
    {"sports",             4.3f, 1.86f, -0.16f, 0.28f, 1.5f, 0.8f, -0.35f, 1.9f, 1.0f, 0.46f, -0.15f, 1.3f, 0.12f, false, false, false, false, false, false, false},
    {"gt",                 4.9f, 1.94f, -0.16f, 0.32f, 2.0f, 0.7f, -0.6f, 2.2f, 1.2f, 0.50f, -0.35f, 1.5f, 0.0f, false, false, true, false, false, true, false},
    {"supercar",           4.6f, 2.00f, -0.18f, 0.22f, 1.2f, 1.3f, 0.05f, 2.0f, 1.1f, 0.44f, -0.3f, 1.4f, 0.35f, false, false, false, false, true, true, false},
    {"hypercar",           4.9f, 2.04f, -0.20f, 0.18f, 1.3f, 1.5f, 0.15f, 1.8f, 0.9f, 0.42f, -0.35f, 1.5f, 0.45f, false, true, true, false, true, true, false},
}};

constexpr const char* kCoupe = "coupe";  // CarModel's own car

// Compares the text of the names exactly, case included. The result points into the constant
// table, so it stays valid and nobody frees it; null means the coupé or an unknown name, and
// callers can't tell which from it.
const Shape* shapeOf(const std::string& kind) {
    for (const Shape& s : kShapes)
        if (kind == s.kind) return &s;
    return nullptr;
}

float roofTop(const Shape& s) { return s.belt + s.cabinHeight; }
float roofWidth(const Shape& s) { return s.width - 0.5f; }

// Thin bands along the middle of a deck or roof, in the stripe colour.
void stripes(MeshBuilder& b, float y, float z, float length) {
    for (float sx : {-1.0f, 1.0f}) b.box("stripe", glm::vec3(sx * 0.17f, y, z), glm::vec3(0.16f, 0.012f, length));
}

void extras(MeshBuilder& b, const Shape& s) {
    const float zf = s.length * 0.5f;
    const float bonnetZ = zf - s.bonnet * 0.5f;
    const float roofZ = s.cabinZ + s.rake;
    if (s.scoop)
        b.taperedBox("trim", glm::vec3(0, s.belt + 0.07f, bonnetZ), glm::vec2(0.56f, 0.7f), glm::vec2(0.44f, 0.5f), 0.1f,
                     -0.06f);
    if (s.stripes) {
        stripes(b, s.belt + 0.075f, bonnetZ, s.bonnet - 0.25f);
        stripes(b, roofTop(s) + 0.035f, roofZ, s.roofLength - 0.1f);
        // A car with no boot would otherwise get bands of length -0.2.
        if (s.boot > 0.0f) stripes(b, s.belt + 0.065f, -zf + s.boot * 0.5f, s.boot - 0.2f);
    }
    if (s.roofLights) {
        b.box("trim", glm::vec3(0, roofTop(s) + 0.06f, roofZ + s.roofLength * 0.5f - 0.12f), glm::vec3(1.2f, 0.06f, 0.08f));
        for (float x : {-0.45f, -0.15f, 0.15f, 0.45f})
            b.box("lamp", glm::vec3(x, roofTop(s) + 0.13f, roofZ + s.roofLength * 0.5f - 0.1f), glm::vec3(0.2f, 0.13f, 0.06f));
    }
    // A flare is 0.08 thick and centred 0.03 outside the body's side, so it sinks 0.01 into the
    // paint and leaves no gap.
    if (s.flares)
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                b.box("paint", glm::vec3(sx * (s.width * 0.5f + 0.03f), s.belt - 0.1f, sz * s.wheelbase),
                      glm::vec3(0.08f, 0.2f, 0.95f));
    if (s.vents)
        for (float sx : {-1.0f, 1.0f})
            b.box("trim", glm::vec3(sx * (s.width * 0.5f + 0.005f), (s.bottom + s.belt) * 0.5f, -s.wheelbase + 0.75f),
                  glm::vec3(0.02f, (s.belt - s.bottom) * 0.6f, 0.6f));
    if (s.rails)
        for (float sx : {-1.0f, 1.0f})
            b.box("trim", glm::vec3(sx * (roofWidth(s) * 0.5f - 0.05f), roofTop(s) + 0.06f, roofZ),
                  glm::vec3(0.05f, 0.05f, s.roofLength - 0.1f));
    if (s.wing > 0.0f) {
        // The blade is 0.36 deep and centred 0.04 behind the posts, which brings its rear edge
        // exactly level with the tail at -zf.
        const float z = -zf + 0.22f;
        for (float sx : {-1.0f, 1.0f})
            b.box("trim", glm::vec3(sx * 0.55f, s.belt + s.wing * 0.5f, z), glm::vec3(0.06f, s.wing, 0.1f));
        b.box("trim", glm::vec3(0, s.belt + s.wing, z - 0.04f), glm::vec3(s.width - 0.2f, 0.05f, 0.36f));
    }
    if (s.bed) {
        // The open bed behind the cab: a dark floor inside low walls and a tailgate.
        const float front = s.cabinZ - s.cabinLength * 0.5f - 0.08f;
        // The tail is at -zf, so adding zf gives the distance from it to the cab. For the pickup,
        // front is 0.45 - 0.7 - 0.08 = -0.33 and zf is 2.55: the bed is 2.22 long, centred at
        // -1.44.
        const float bedLength = front + zf;
        const float bedZ = front - bedLength * 0.5f;
        b.box("stripe", glm::vec3(0, s.belt + 0.005f, bedZ), glm::vec3(s.width - 0.2f, 0.02f, bedLength - 0.1f));
        for (float sx : {-1.0f, 1.0f})
            b.box("paint", glm::vec3(sx * (s.width * 0.5f - 0.05f), s.belt + 0.14f, bedZ), glm::vec3(0.1f, 0.28f, bedLength));
        b.box("paint", glm::vec3(0, s.belt + 0.14f, -zf + 0.05f), glm::vec3(s.width, 0.28f, 0.1f));
        b.box("paint", glm::vec3(0, s.belt + 0.14f, front + 0.05f), glm::vec3(s.width, 0.28f, 0.1f));
    }
}

void shapeBody(MeshBuilder& b, const Shape& s) {
    const float zf = s.length * 0.5f;
    const float w = s.width;
    b.box("paint", glm::vec3(0, (s.bottom + s.belt) * 0.5f, 0), glm::vec3(w, s.belt - s.bottom, s.length));
    b.taperedBox("paint", glm::vec3(0, s.belt, zf - s.bonnet * 0.5f), glm::vec2(w - 0.06f, s.bonnet),
                 glm::vec2(w - 0.2f, s.bonnet - 0.2f), 0.07f, -0.08f);
    if (s.boot > 0.0f)
        b.taperedBox("paint", glm::vec3(0, s.belt, -zf + s.boot * 0.5f), glm::vec2(w - 0.06f, s.boot),
                     glm::vec2(w - 0.16f, s.boot - 0.1f), 0.06f);
    // The glass ends 0.02 below the roof top while the roof panel reaches down 0.04, so the panel
    // covers the glass's upper edge.
    b.taperedBox("glass", glm::vec3(0, s.belt, s.cabinZ), glm::vec2(w - 0.14f, s.cabinLength),
                 glm::vec2(roofWidth(s), s.roofLength), s.cabinHeight - 0.02f, s.rake);
    b.box("paint", glm::vec3(0, roofTop(s) - 0.01f, s.cabinZ + s.rake), glm::vec3(roofWidth(s) + 0.02f, 0.06f, s.roofLength + 0.02f));
    // Bumpers, grille, tail panel, sills, lamps, mirrors.
    const float lampX = w * 0.5f - 0.31f;
    const float headY = s.belt - 0.17f, tailY = s.belt - 0.13f;
    b.box("trim", glm::vec3(0, s.bottom + 0.1f, zf + 0.06f), glm::vec3(w + 0.04f, 0.24f, 0.14f));
    b.box("trim", glm::vec3(0, s.bottom + 0.08f, -zf - 0.06f), glm::vec3(w + 0.04f, 0.18f, 0.14f));
    b.box("trim", glm::vec3(0, tailY, -zf - 0.005f), glm::vec3(w - 0.1f, 0.17f, 0.02f));
    b.box("trim", glm::vec3(0, headY - 0.03f, zf + 0.01f), glm::vec3(0.8f, 0.13f, 0.02f));
    for (float sx : {-1.0f, 1.0f}) {
        // The sill covers 1.4 of the 2 wheelbase units between the axles, stopping 0.3 of a unit
        // short of each one to leave room for the wheels.
        b.box("trim", glm::vec3(sx * (w * 0.5f + 0.01f), s.bottom + 0.07f, 0), glm::vec3(0.03f, 0.1f, s.wheelbase * 1.4f));
        b.box("lamp", glm::vec3(sx * lampX, headY, zf + 0.015f), glm::vec3(0.44f, 0.13f, 0.03f));
        b.box("tail", glm::vec3(sx * (lampX - 0.02f), tailY, -zf - 0.02f), glm::vec3(0.5f, 0.13f, 0.03f));
        b.box("paint", glm::vec3(sx * (w * 0.5f + 0.06f), s.belt + 0.18f, s.cabinZ + s.cabinLength * 0.5f - 0.15f),
              glm::vec3(0.14f, 0.1f, 0.14f));
    }
    extras(b, s);
}

}  // namespace

// The coupé needs its own test because it has no row. Ask here first when a name may be wrong,
// since outline and body quietly treat an unknown one as the coupé.
bool PlayerCarModel::known(const std::string& kind) { return kind == kCoupe || shapeOf(kind); }

PlayerCarModel::Outline PlayerCarModel::outline(const std::string& kind) {
    const Shape* s = shapeOf(kind);
    if (!s) return Outline{};  // the coupé
    Outline o;
    // Length and width are those of the lower body alone; bumpers, mirrors and flares stick out
    // beyond them and so beyond a collider of this size.
    o.length = s->length;
    o.width = s->width;
    o.bottom = s->bottom;
    o.belt = s->belt;
    o.roof = roofTop(*s);
    o.cabinCenter = glm::vec3(0, s->belt + s->cabinHeight * 0.5f, s->cabinZ);
    // One box stands in for the sloping cabin, so its length is the mean of base and roof: (2.5 +
    // 1.9) / 2 = 2.2 for the hatchback.
    o.cabinSize = glm::vec3(roofWidth(*s) + 0.1f, s->cabinHeight, (s->cabinLength + s->roofLength) * 0.5f);
    o.lampX = s->width * 0.5f - 0.31f;
    o.headY = s->belt - 0.17f;
    o.tailY = s->belt - 0.13f;
    o.wheelbase = s->wheelbase;
    o.track = s->width * 0.5f - 0.1f;
    return o;
}

void PlayerCarModel::body(MeshBuilder& b, const std::string& kind) {
    if (const Shape* s = shapeOf(kind)) shapeBody(b, *s);
    else CarModel::body(b);
}

glm::vec3 PlayerCarModel::color(const std::string& slot, const glm::vec3& paint, const glm::vec3& stripe) {
    // Handled before CarModel's palette, which is given only the paint colour and so couldn't
    // return this car's stripe.
    if (slot == "stripe") return stripe;
    return CarModel::color(slot, paint);
}

}  // namespace content
