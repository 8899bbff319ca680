/*
 * Builds the traffic vehicles' bodies from boxes and tapered boxes, with one table row of
 * dimensions and one shape function per kind. A Kind picks its row, body() passes that row to the
 * matching function, and small shared helpers place the bumpers, lamps, mirrors and side panels
 * relative to the row's length and width. Tail lamps and scratches are added by separate calls, so
 * body() alone yields neither. Colours come last, from slot names, with slots not known here
 * passed on to CarModel. Vehicles are centred on X = 0 and Z = 0, face +Z and stand on Y = 0.
 */
#include "content/models/TrafficCarModel.h"

#include <array>

#include "content/models/CarModel.h"

namespace content {

namespace {

using Kind = TrafficCarModel::Kind;
using Dimensions = TrafficCarModel::Dimensions;

// One table row. The values in d follow the column heading above kInfo; they are set by position,
// so a swapped pair would still compile.
struct KindInfo {
    Kind kind;
    const char* name;
    Dimensions d;
};

// Outlines: wheels sit just proud of the flanks so they show from the side, and the heavy kinds
// stand on bigger wheels.
//                          length width clear height front  rear   track  wheel
constexpr std::array<KindInfo, TrafficCarModel::kKinds> kInfo{{
    {Kind::Saloon, "saloon", {4.7f, 1.84f, 0.30f, 1.45f, 1.45f, -1.40f, 0.81f, 0.33f}},
    {Kind::Hatchback, "hatchback", {3.9f, 1.74f, 0.28f, 1.50f, 1.25f, -1.20f, 0.76f, 0.31f}},
    {Kind::Van, "van", {5.2f, 2.0f, 0.34f, 2.30f, 1.75f, -1.75f, 0.89f, 0.36f}},
    {Kind::Pickup, "pickup", {5.3f, 1.96f, 0.42f, 1.85f, 1.70f, -1.75f, 0.87f, 0.42f}},
    {Kind::Lorry, "lorry", {7.6f, 2.4f, 0.45f, 3.30f, 2.75f, -2.05f, 1.06f, 0.50f}},
    {Kind::Bus, "bus", {10.5f, 2.5f, 0.35f, 3.05f, 3.10f, -2.80f, 1.11f, 0.50f}},
    {Kind::Taxi, "taxi", {4.7f, 1.84f, 0.30f, 1.70f, 1.45f, -1.40f, 0.81f, 0.33f}},
}};

// Indexes by the enum's value without a range check, so the rows must stand in the enum's order
// and kind must be a real enumerator. The row's own kind field is not compared here.
const KindInfo& info(Kind kind) { return kInfo[static_cast<size_t>(kind)]; }

// The front face's Z. The rear face is at -front(d), as the body is centred on Z = 0.
float front(const Dimensions& d) { return d.length * 0.5f; }

// The parts every kind has, at heights the kind gives.
void lowerBody(MeshBuilder& b, const Dimensions& d, float top, float length, float centerZ = 0.0f) {
    // Fills from the clearance up to top. For the saloon, 0.30 to 0.8 gives a box 0.5 high centred
    // at 0.55.
    b.box("paint", glm::vec3(0, (d.clearance + top) * 0.5f, centerZ), glm::vec3(d.width, top - d.clearance, length));
}

// Each bumper reaches 0.01 into the body and 0.11 out of it, and is 0.03 wider, so its ends do not
// share a plane with the flanks.
void bumpers(MeshBuilder& b, const Dimensions& d, float y, float height, const char* slot = "trim") {
    for (float s : {-1.0f, 1.0f})
        b.box(slot, glm::vec3(0, y, s * (front(d) + 0.05f)), glm::vec3(d.width + 0.03f, height, 0.12f));
}

// The offset of 0.115 is tied to bumpers(): their outer face is at 0.11, so a plate 0.02 thick
// stands 0.015 proud of it. Change both together.
void plates(MeshBuilder& b, const Dimensions& d, float yFront, float yRear) {
    b.box("plate", glm::vec3(0, yFront, front(d) + 0.115f), glm::vec3(0.5f, 0.12f, 0.02f));
    b.box("plate", glm::vec3(0, yRear, -front(d) - 0.115f), glm::vec3(0.5f, 0.12f, 0.02f));
}

// The lamp's back lies flush with the front face and it stands 0.03 out; x is the distance from
// the centre line, mirrored to both sides.
void headLamps(MeshBuilder& b, const Dimensions& d, float x, float y, const glm::vec2& size) {
    for (float s : {-1.0f, 1.0f}) b.box("lamp", glm::vec3(s * x, y, front(d) + 0.015f), glm::vec3(size, 0.03f));
}

// Half the mirror's 0.14 width is the offset, so its inner side touches the flank.
void mirrors(MeshBuilder& b, const Dimensions& d, float y, float z) {
    for (float s : {-1.0f, 1.0f})
        b.box("paint", glm::vec3(s * (d.width * 0.5f + 0.07f), y, z), glm::vec3(0.14f, 0.1f, 0.14f));
}

// A flat panel on each flank, standing a little proud of it.
void flanks(MeshBuilder& b, const Dimensions& d, const char* slot, float y, float height, float z, float length,
            float proud = 0.005f) {
    // With the default proud the panel's outer face is 0.015 off the flank. A panel laid over
    // another needs a larger proud, or the two faces coincide and flicker.
    for (float s : {-1.0f, 1.0f})
        b.box(slot, glm::vec3(s * (d.width * 0.5f + proud), y, z), glm::vec3(0.02f, height, length));
}

// A three-box car: bonnet, glass house with its roof, boot. `belt` is the top of the lower body.
void saloonShape(MeshBuilder& b, const Dimensions& d) {
    // Bonnet, glass and boot below use fixed Z positions that suit a length of 4.7. A new length
    // in the table moves the bumpers, lamps and plates but not these, so adjust them together.
    const float belt = 0.8f;
    lowerBody(b, d, belt, d.length);
    b.taperedBox("paint", glm::vec3(0, belt, 1.6f), glm::vec2(d.width - 0.04f, 1.5f), glm::vec2(d.width - 0.16f, 1.3f),
                 0.06f, -0.05f);
    b.taperedBox("paint", glm::vec3(0, belt, -1.85f), glm::vec2(d.width - 0.04f, 1.0f),
                 glm::vec2(d.width - 0.12f, 0.9f), 0.07f);
    b.taperedBox("glass", glm::vec3(0, belt, -0.15f), glm::vec2(d.width - 0.1f, 2.3f), glm::vec2(d.width - 0.4f, 1.4f),
                 0.58f, -0.1f);
    // Centred at -0.25, which is the glass's -0.15 plus its top's shift of -0.1, and slightly
    // larger than the glass top so that it covers the edges.
    b.box("paint", glm::vec3(0, belt + 0.61f, -0.25f), glm::vec3(d.width - 0.38f, 0.07f, 1.45f));
    bumpers(b, d, 0.42f, 0.2f);
    b.box("trim", glm::vec3(0, 0.64f, front(d) + 0.01f), glm::vec3(0.8f, 0.12f, 0.02f));  // grille
    headLamps(b, d, 0.62f, 0.66f, glm::vec2(0.4f, 0.12f));
    flanks(b, d, "trim", d.clearance + 0.05f, 0.08f, 0.0f, 2.2f);  // sills
    mirrors(b, d, belt + 0.18f, 0.85f);
    plates(b, d, 0.42f, 0.56f);
}

void taxiShape(MeshBuilder& b, const Dimensions& d) {
    // Reuses the saloon's fixed positions, so the taxi's row must keep the saloon's length, width
    // and clearance. Its height differs to take in the sign, whose top is at 1.69.
    saloonShape(b, d);
    // The lit roof sign, and a chequered band along each flank.
    b.box("trim", glm::vec3(0, 1.47f, -0.2f), glm::vec3(0.78f, 0.04f, 0.32f));
    b.taperedBox("sign", glm::vec3(0, 1.49f, -0.2f), glm::vec2(0.72f, 0.28f), glm::vec2(0.64f, 0.2f), 0.2f);
    const float check = 0.16f;
    for (int i = 0; i < 24; ++i) {
        // The 24 columns cover 3.84 in Z, from -1.9 to 1.94. One row is filled per column,
        // alternately, and the paint shows through as the other colour. The rows are centred at
        // 0.52 and 0.68, so the band ends at 0.76, below the belt.
        const float z = -1.9f + check * (static_cast<float>(i) + 0.5f);
        for (int row = 0; row < 2; ++row)
            if ((i + row) % 2 == 0)
                flanks(b, d, "checks", 0.6f + check * (static_cast<float>(row) - 0.5f), check, z, check, 0.008f);
    }
}

void hatchbackShape(MeshBuilder& b, const Dimensions& d) {
    const float belt = 0.8f;
    lowerBody(b, d, belt, d.length);
    b.taperedBox("paint", glm::vec3(0, belt, 1.4f), glm::vec2(d.width - 0.04f, 1.1f), glm::vec2(d.width - 0.16f, 0.9f),
                 0.07f, -0.05f);
    // A tall glass house that runs to the tail, nearly upright at the back.
    b.taperedBox("glass", glm::vec3(0, belt, -0.45f), glm::vec2(d.width - 0.08f, 2.6f),
                 glm::vec2(d.width - 0.36f, 1.9f), 0.62f, -0.3f);
    // Follows the glass top, which is shifted by -0.3 to centre on -0.75. That shift gives the
    // shape: the tail moves only from -1.75 to -1.70 while the windscreen slopes from 0.85 back to
    // 0.20.
    b.box("paint", glm::vec3(0, belt + 0.65f, -0.75f), glm::vec3(d.width - 0.32f, 0.07f, 1.95f));
    b.box("paint", glm::vec3(0, belt + 0.66f, -1.68f), glm::vec3(d.width - 0.4f, 0.06f, 0.16f));  // roof spoiler
    bumpers(b, d, 0.4f, 0.2f);
    b.box("trim", glm::vec3(0, 0.62f, front(d) + 0.01f), glm::vec3(0.7f, 0.1f, 0.02f));
    headLamps(b, d, 0.58f, 0.67f, glm::vec2(0.36f, 0.13f));
    flanks(b, d, "trim", d.clearance + 0.05f, 0.08f, 0.0f, 1.7f);
    mirrors(b, d, belt + 0.18f, 0.7f);
    plates(b, d, 0.4f, 0.58f);
}

// A panel van: a tall box behind a short nose and a raked windscreen.
void vanShape(MeshBuilder& b, const Dimensions& d) {
    const float nose = 1.05f, boxFront = 1.4f;
    // From the rear face to boxFront: 2.6 + 1.4 = 4.0 at the table's length, centred at -0.6. The
    // nose takes the remaining 1.2, so the two bodies meet exactly at boxFront.
    const float boxLength = front(d) + boxFront;
    lowerBody(b, d, d.height, boxLength, boxFront - boxLength * 0.5f);
    const float noseLength = front(d) - boxFront;
    lowerBody(b, d, nose, noseLength, boxFront + noseLength * 0.5f);
    // The top is almost a line, and the shift of -0.28 brings it back against the box front at
    // about 1.4, so only the front side is raked.
    b.taperedBox("glass", glm::vec3(0, nose, boxFront + 0.3f), glm::vec2(d.width - 0.06f, 0.6f),
                 glm::vec2(d.width - 0.1f, 0.05f), 1.1f, -0.28f);
    flanks(b, d, "glass", 1.62f, 0.7f, 1.0f, 0.7f);  // cab side windows
    for (float s : {-1.0f, 1.0f})
        b.box("glass", glm::vec3(s * 0.46f, 1.85f, -front(d) - 0.01f), glm::vec3(0.72f, 0.45f, 0.02f));
    b.box("trim", glm::vec3(0, 1.3f, -front(d) - 0.012f), glm::vec3(0.04f, 1.85f, 0.02f));  // rear door seam
    // The fixed -0.6 is the box's centre at the present length; it does not follow boxFront or the
    // length.
    flanks(b, d, "trim", 1.0f, 0.1f, -0.6f, boxLength - 0.2f);  // rubbing strip
    bumpers(b, d, 0.45f, 0.24f);
    b.box("trim", glm::vec3(0, 0.78f, front(d) + 0.01f), glm::vec3(1.0f, 0.16f, 0.02f));
    headLamps(b, d, 0.7f, 0.82f, glm::vec2(0.36f, 0.17f));
    mirrors(b, d, 1.55f, 1.3f);
    plates(b, d, 0.45f, 0.62f);
}

// A pick-up: bonnet, a cab, and an open bed with low walls behind it.
void pickupShape(MeshBuilder& b, const Dimensions& d) {
    const float belt = 1.05f;
    lowerBody(b, d, belt, d.length);
    b.taperedBox("paint", glm::vec3(0, belt, 1.85f), glm::vec2(d.width - 0.04f, 1.6f), glm::vec2(d.width - 0.14f, 1.4f),
                 0.08f);
    b.taperedBox("glass", glm::vec3(0, belt, 0.35f), glm::vec2(d.width - 0.08f, 1.4f), glm::vec2(d.width - 0.3f, 1.0f),
                 0.72f, -0.15f);
    b.box("paint", glm::vec3(0, belt + 0.75f, 0.2f), glm::vec3(d.width - 0.28f, 0.07f, 1.05f));
    // bedFront is negative, so adding it to the half length gives the distance to the tail: 2.65 -
    // 0.35 = 2.30, centred at -1.5.
    const float bedFront = -0.35f, bedLength = front(d) + bedFront, bedZ = bedFront - bedLength * 0.5f;
    // The lower body is solid up to the belt, so the bed is a thin dark sheet on top of it and the
    // walls around it make the hollow. The sheet is inset by the walls' 0.1 thickness.
    b.box("bed", glm::vec3(0, belt + 0.01f, bedZ), glm::vec3(d.width - 0.2f, 0.02f, bedLength - 0.2f));
    for (float s : {-1.0f, 1.0f})
        b.box("paint", glm::vec3(s * (d.width * 0.5f - 0.05f), belt + 0.22f, bedZ), glm::vec3(0.1f, 0.44f, bedLength));
    b.box("paint", glm::vec3(0, belt + 0.22f, -front(d) + 0.05f), glm::vec3(d.width, 0.44f, 0.1f));  // tailgate
    b.box("paint", glm::vec3(0, belt + 0.22f, bedFront - 0.05f), glm::vec3(d.width, 0.44f, 0.1f));
    b.box("trim", glm::vec3(0, belt + 0.55f, bedFront - 0.25f), glm::vec3(d.width - 0.2f, 0.06f, 0.08f));  // roll bar
    bumpers(b, d, 0.52f, 0.22f, "chrome");
    b.box("chrome", glm::vec3(0, 0.82f, front(d) + 0.01f), glm::vec3(1.1f, 0.26f, 0.02f));
    headLamps(b, d, 0.7f, 0.86f, glm::vec2(0.3f, 0.16f));
    mirrors(b, d, belt + 0.2f, 0.95f);
    plates(b, d, 0.52f, 0.72f);
}

// A box lorry: an upright cab and a tall cargo box on a dark chassis, twin rear axles.
void lorryShape(MeshBuilder& b, const Dimensions& d) {
    // At the present length the cab runs from 2.2 to 3.8. The cargo box ends at 2.1, leaving a gap
    // of 0.1 between them.
    const float cabBack = 2.2f, cabLength = front(d) - cabBack, cabZ = cabBack + cabLength * 0.5f;
    b.box("paint", glm::vec3(0, 1.55f, cabZ), glm::vec3(d.width, 2.0f, cabLength));
    b.box("paint", glm::vec3(0, 2.62f, cabZ - 0.1f), glm::vec3(d.width - 0.2f, 0.14f, cabLength - 0.3f));
    b.box("glass", glm::vec3(0, 1.95f, front(d) + 0.01f), glm::vec3(d.width - 0.3f, 0.8f, 0.02f));
    flanks(b, d, "glass", 1.95f, 0.7f, cabZ + 0.1f, 0.8f);
    const float boxFront = 2.1f, boxLength = front(d) + boxFront, boxZ = boxFront - boxLength * 0.5f;
    // Longer than the cargo box and shifted forward, so it runs on under the cab to 2.8 and
    // bridges the gap.
    b.box("trim", glm::vec3(0, 0.75f, boxZ + 0.4f), glm::vec3(d.width - 0.7f, 0.4f, boxLength + 0.6f));  // chassis
    b.box("cargo", glm::vec3(0, 2.15f, boxZ), glm::vec3(d.width, 2.3f, boxLength));
    flanks(b, d, "paint", 2.5f, 0.45f, boxZ, boxLength - 0.4f);  // livery band
    b.box("trim", glm::vec3(0, 2.15f, -front(d) - 0.01f), glm::vec3(0.04f, 2.2f, 0.02f));
    b.box("trim", glm::vec3(0, 0.95f, -front(d) + 0.1f), glm::vec3(d.width - 0.1f, 0.16f, 0.1f));  // under-run bar
    b.box("trim", glm::vec3(0, 0.68f, front(d) + 0.06f), glm::vec3(d.width, 0.3f, 0.12f));
    b.box("trim", glm::vec3(0, 1.22f, front(d) + 0.01f), glm::vec3(1.4f, 0.3f, 0.02f));  // grille
    headLamps(b, d, 0.85f, 0.95f, glm::vec2(0.34f, 0.2f));
    mirrors(b, d, 2.0f, front(d) - 0.3f);
    // The second rear axle is drawn only: four wheel points carry the lorry.
    for (float s : {-1.0f, 1.0f})
        CarModel::wheel(b, glm::vec3(s * d.track, d.wheelRadius, d.rearAxle - 1.1f), d.wheelRadius);
    // plates() is not used here: this front bumper is its own box reaching 0.12 out, so the plate
    // sits a little further forward, and there is no rear plate.
    b.box("plate", glm::vec3(0, 0.68f, front(d) + 0.125f), glm::vec3(0.5f, 0.12f, 0.02f));
}

// A city bus: long and tall, a band of windows, a lit destination board over the windscreen.
void busShape(MeshBuilder& b, const Dimensions& d) {
    // Stops 0.1 short of the full height to leave room for the roof slab, which ends exactly at
    // d.height.
    lowerBody(b, d, d.height - 0.1f, d.length);
    b.box("roof", glm::vec3(0, d.height - 0.05f, 0), glm::vec3(d.width - 0.1f, 0.1f, d.length - 0.2f));
    b.box("trim", glm::vec3(0, d.height + 0.05f, -1.2f), glm::vec3(1.4f, 0.1f, 2.4f));  // roof unit
    flanks(b, d, "glass", 1.9f, 1.1f, -0.45f, d.length - 1.6f);
    // Seven pillars, from -4.6 to 3.2, split the single glass band into windows. The larger proud
    // puts them in front of the glass.
    for (float z = -4.6f; z < 4.3f; z += 1.3f) flanks(b, d, "paint", 1.9f, 1.1f, z, 0.12f, 0.012f);  // pillars
    flanks(b, d, "trim", 0.55f, 0.22f, 0.0f, d.length - 0.4f);  // skirt
    // One side only, +X, so this cannot go through flanks(), which mirrors its panel.
    b.box("glass", glm::vec3(d.width * 0.5f + 0.012f, 1.45f, 4.35f), glm::vec3(0.02f, 2.0f, 1.0f));  // door
    b.box("glass", glm::vec3(0, 1.75f, front(d) + 0.01f), glm::vec3(d.width - 0.2f, 1.45f, 0.02f));
    b.box("sign", glm::vec3(0, 2.72f, front(d) + 0.012f), glm::vec3(1.6f, 0.26f, 0.02f));
    b.box("glass", glm::vec3(0, 2.15f, -front(d) - 0.01f), glm::vec3(d.width - 0.5f, 0.8f, 0.02f));
    bumpers(b, d, 0.45f, 0.26f);
    headLamps(b, d, 0.95f, 0.72f, glm::vec2(0.4f, 0.18f));
    mirrors(b, d, 2.2f, front(d) - 0.2f);
    plates(b, d, 0.48f, 0.7f);
}

// Tail lamps: (x, y, width, height) on the rear face.
glm::vec4 tailLamp(Kind kind) {
    // x is the distance from the centre line; tailLamps() mirrors it. The heights must fit each
    // kind's rear face: the pickup's lamps span 1.07 to 1.37, on a tailgate from 1.05 to 1.49.
    switch (kind) {
        case Kind::Saloon:
        case Kind::Taxi: return {0.64f, 0.7f, 0.44f, 0.14f};
        case Kind::Hatchback: return {0.7f, 0.68f, 0.22f, 0.22f};
        case Kind::Van: return {0.86f, 0.8f, 0.18f, 0.5f};
        case Kind::Pickup: return {0.84f, 1.22f, 0.18f, 0.3f};
        case Kind::Lorry: return {0.95f, 1.15f, 0.34f, 0.16f};
        case Kind::Bus: return {1.05f, 0.95f, 0.24f, 0.42f};
    }
    // Reached only for a value that matches no case; a new kind left out above would get these
    // lamps.
    return {0.6f, 0.7f, 0.4f, 0.14f};
}

}  // namespace

// Refers into the constant table, so the reference stays valid for the whole run.
const TrafficCarModel::Dimensions& TrafficCarModel::dimensions(Kind kind) { return info(kind).d; }

const char* TrafficCarModel::kindName(Kind kind) { return info(kind).name; }

std::optional<TrafficCarModel::Kind> TrafficCarModel::kindNamed(const std::string& name) {
    // Exact, case-sensitive match. Each of the kKinds rows needs a name, since a row left out
    // would be zero-filled and its null name compared here.
    for (const KindInfo& k : kInfo)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

// Adds to whatever b already holds. A new kind needs a case here as well as a table row, or its
// body stays empty.
void TrafficCarModel::body(MeshBuilder& b, Kind kind) {
    const Dimensions& d = dimensions(kind);
    switch (kind) {
        case Kind::Saloon: saloonShape(b, d); break;
        case Kind::Hatchback: hatchbackShape(b, d); break;
        case Kind::Van: vanShape(b, d); break;
        case Kind::Pickup: pickupShape(b, d); break;
        case Kind::Lorry: lorryShape(b, d); break;
        case Kind::Bus: busShape(b, d); break;
        case Kind::Taxi: taxiShape(b, d); break;
    }
}

// Uses the "tail" slot, which is not among glowSlots(), so these lamps can be handled apart from
// the body.
void TrafficCarModel::tailLamps(MeshBuilder& b, Kind kind) {
    const Dimensions& d = dimensions(kind);
    const glm::vec4 l = tailLamp(kind);
    for (float s : {-1.0f, 1.0f})
        b.box("tail", glm::vec3(s * l.x, l.y, -front(d) - 0.015f), glm::vec3(l.z, l.w, 0.03f));
}

void TrafficCarModel::scratches(MeshBuilder& b, Kind kind) {
    const Dimensions& d = dimensions(kind);
    const float y = d.clearance + 0.3f;
    for (float s : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i) {
            const float dy = 0.07f * static_cast<float>(i);
            // Each line is 0.07 higher, 0.1 further back and 0.15 shorter than the last. On the
            // saloon the first spans Z 1.5 to 2.2 and the third 1.45 to 1.85.
            const float z = front(d) - 0.5f - 0.1f * static_cast<float>(i);
            b.box("scratch", glm::vec3(s * (d.width * 0.5f + 0.012f), y + dy, z),
                  glm::vec3(0.01f, 0.025f, 0.7f - 0.15f * static_cast<float>(i)));
        }
}

// Slots named here win over CarModel's colours. paint matters only for slots that reach the final
// call, so the lorry's cargo box keeps its colour whatever the cab's paint.
glm::vec3 TrafficCarModel::color(const std::string& slot, const glm::vec3& paint) {
    if (slot == "sign") return {1.0f, 0.86f, 0.35f};
    if (slot == "checks") return {0.06f, 0.06f, 0.06f};
    if (slot == "cargo") return {0.9f, 0.9f, 0.88f};
    if (slot == "roof") return {0.92f, 0.92f, 0.9f};
    if (slot == "bed") return {0.12f, 0.12f, 0.13f};
    if (slot == "chrome") return {0.7f, 0.72f, 0.75f};
    if (slot == "plate") return {0.92f, 0.9f, 0.78f};
    if (slot == "scratch") return {0.75f, 0.75f, 0.72f};
    return CarModel::color(slot, paint);
}

const std::set<std::string>& TrafficCarModel::glowSlots() {
    // Built on the first call and shared afterwards. It holds slot names, so "sign" covers both
    // the taxi's roof sign and the bus's destination board.
    static const std::set<std::string> slots{"lamp", "sign"};
    return slots;
}

}  // namespace content
