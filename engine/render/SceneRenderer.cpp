#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuCache.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {

struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool sphereVisible(const glm::vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

float maxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

void setBlend(Material::Blend blend) {
    if (blend == Material::Blend::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

SceneRenderer::SceneRenderer() {
    mesh_ = std::make_unique<GlShader>("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    sky_ = std::make_unique<GlShader>("sky", shaders::kFullscreenVertex, shaders::kSkyFragment);
    sprite_ = std::make_unique<GlShader>("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);

    defaultParticleMaterial_ = Material::make(glm::vec4(1.0f), Texture::softCircle());
    defaultParticleMaterial_->blend = Material::Blend::Transparent;
    defaultTrailMaterial_ = Material::make(glm::vec4(1.0f));
    defaultTrailMaterial_->blend = Material::Blend::Transparent;
    defaultMeshMaterial_ = Material::make(glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteBuffers(1, &spriteVbo_);
}

void SceneRenderer::draw(const Camera& camera, RenderWorld& world, GpuCache& cache, RenderStats& stats, int width,
                         int height) {
    ++frame_;
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::mat4 view = camera.viewMatrix();
    const glm::mat4 viewProj = camera.projectionMatrix(aspect) * view;
    const Frustum frustum(viewProj);

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
        const glm::vec4& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
        drawSky(camera, viewProj, stats);
    }

    // Gather the visible mesh renderers into instanced groups.
    opaque_.clear();
    transparent_.clear();
    const auto& lightmaps = world.lightmaps;
    for (MeshRenderer* r : world.meshRenderers.items()) {
        const Mesh* mesh = r->mesh.get();
        if (!mesh || mesh->indices().empty()) continue;
        const Material* material = r->material ? r->material.get() : defaultMeshMaterial_.get();
        const glm::mat4 model = r->transform().localToWorldMatrix();
        const glm::vec3 center = glm::vec3(model * glm::vec4(mesh->boundsCenter(), 1.0f));
        if (!frustum.sphereVisible(center, mesh->boundsRadius() * maxScale(model))) {
            ++stats.culled;
            continue;
        }
        int lm = r->lightmapIndex;
        if (lm < 0 || lm >= static_cast<int>(lightmaps.size()) || !lightmaps[static_cast<size_t>(lm)].lightmapColor)
            lm = -1;
        Group& g = groups_[Key{material->serial(), mesh->serial(), lm}];
        if (g.lastUsed != frame_) {
            g.lastUsed = frame_;
            g.instances.clear();
            g.material = material;
            g.mesh = mesh;
            g.lightmap = lm;
            (material->blend == Material::Blend::Opaque ? opaque_ : transparent_).push_back(&g);
        }
        const glm::mat3 n = glm::inverseTranspose(glm::mat3(model));
        g.instances.push_back({model, glm::vec4(n[0], 0.0f), glm::vec4(n[1], 0.0f), glm::vec4(n[2], 0.0f),
                               lm >= 0 ? r->lightmapScaleOffset : glm::vec4(1, 1, 0, 0)});
    }
    if (frame_ % 120 == 0)
        for (auto it = groups_.begin(); it != groups_.end();)
            it = frame_ - it->second.lastUsed > 120 ? groups_.erase(it) : std::next(it);

    auto byMaterial = [](const Group* a, const Group* b) {
        if (a->material->serial() != b->material->serial()) return a->material->serial() < b->material->serial();
        if (a->mesh->serial() != b->mesh->serial()) return a->mesh->serial() < b->mesh->serial();
        return a->lightmap < b->lightmap;
    };
    std::sort(opaque_.begin(), opaque_.end(), byMaterial);
    std::sort(transparent_.begin(), transparent_.end(), byMaterial);

    mesh_->use();
    mesh_->set("uViewProj", viewProj);
    mesh_->set("uCameraPos", camera.transform().position());
    mesh_->set("uAlbedo", 0);
    mesh_->set("uLightmap", 1);
    const RenderSettings& rs = world.settings;
    mesh_->set("uAmbient", glm::vec3(rs.ambientLight));
    const float fogMode = !rs.fog                                              ? 0.0f
                          : rs.fogMode == RenderSettings::FogMode::Linear      ? 1.0f
                          : rs.fogMode == RenderSettings::FogMode::Exponential ? 2.0f
                                                                               : 3.0f;
    mesh_->set("uFog", glm::vec4(fogMode, rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance));
    mesh_->set("uFogColor", glm::vec3(rs.fogColor));
    setLights(camera, world, stats);

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // counter-clockwise meshes, seen through a left-handed view
    drawGroups(opaque_, world, cache, stats);
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        drawGroups(transparent_, world, cache, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);

    buildSprites(camera, world, stats);
    drawSprites(cache, viewProj, stats);
    glBindVertexArray(0);
}

void SceneRenderer::drawSky(const Camera& camera, const glm::mat4& viewProj, RenderStats& stats) {
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    sky_->use();
    sky_->set("uInvViewProj", glm::inverse(viewProj));
    sky_->set("uCameraPos", camera.transform().position());
    sky_->set("uTop", glm::vec3(camera.skyTopColor));
    sky_->set("uHorizon", glm::vec3(camera.skyHorizonColor));
    sky_->set("uGround", glm::vec3(camera.skyGroundColor));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.sceneDrawCalls;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::setLights(const Camera& camera, RenderWorld& world, RenderStats& stats) {
    const Light* sun = nullptr;
    std::vector<const Light*> local;
    for (const Light* l : world.lights.items()) {
        if (l->type == Light::Type::Directional) {
            if (!sun || l->id() < sun->id()) sun = l;
        } else if (l->intensity > 0.0f && l->range > 0.0f) {
            local.push_back(l);
        }
    }
    if (sun) {
        mesh_->set("uSunDir", glm::normalize(sun->transform().forward()));
        mesh_->set("uSunColor", glm::vec3(sun->color) * sun->intensity);
    } else {
        mesh_->set("uSunDir", glm::vec3(0, -1, 0));
        mesh_->set("uSunColor", glm::vec3(0.0f));
    }
    // The lights that reach nearest the camera matter most.
    const glm::vec3 eye = camera.transform().position();
    auto reach = [&](const Light* l) { return glm::distance(eye, l->transform().position()) - l->range; };
    const size_t n = std::min(local.size(), static_cast<size_t>(shaders::kMaxLights));
    std::partial_sort(local.begin(), local.begin() + static_cast<std::ptrdiff_t>(n), local.end(),
                      [&](const Light* a, const Light* b) {
                          const float ra = reach(a), rb = reach(b);
                          return ra != rb ? ra < rb : a->id() < b->id();
                      });
    glm::vec4 pos[shaders::kMaxLights], col[shaders::kMaxLights], spot[shaders::kMaxLights];
    for (size_t i = 0; i < n; ++i) {
        const Light* l = local[i];
        pos[i] = glm::vec4(l->transform().position(), l->range);
        col[i] = glm::vec4(glm::vec3(l->color) * l->intensity, 0.0f);
        spot[i] = l->type == Light::Type::Spot
                      ? glm::vec4(glm::normalize(l->transform().forward()), std::cos(glm::radians(0.5f * l->spotAngle)))
                      : glm::vec4(0, 0, 1, -2.0f);
    }
    mesh_->set("uLightCount", static_cast<int>(n));
    mesh_->setArray("uLightPos", pos, static_cast<int>(n));
    mesh_->setArray("uLightColor", col, static_cast<int>(n));
    mesh_->setArray("uLightSpot", spot, static_cast<int>(n));
    stats.pointLights = n;
}

void SceneRenderer::drawGroups(const std::vector<Group*>& groups, RenderWorld& world, GpuCache& cache,
                               RenderStats& stats) {
    if (groups.empty()) return;
    upload_.clear();
    for (const Group* g : groups) upload_.insert(upload_.end(), g->instances.begin(), g->instances.end());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = upload_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());

    const Material* bound = nullptr;
    size_t offset = 0;
    for (const Group* g : groups) {
        const Material& m = *g->material;
        if (&m != bound) {
            bound = &m;
            mesh_->set("uColor", m.color);
            mesh_->set("uEmission", m.emission);
            mesh_->set("uUnlit", m.unlit ? 1 : 0);
            mesh_->set("uTexST", glm::vec4(m.textureScale, m.textureOffset));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, cache.texture(m.texture ? *m.texture : *Texture::white()));
            if (m.blend != Material::Blend::Opaque) setBlend(m.blend);
            if (m.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
        }
        glActiveTexture(GL_TEXTURE1);
        if (g->lightmap >= 0) {
            glBindTexture(GL_TEXTURE_2D, cache.texture(*world.lightmaps[static_cast<size_t>(g->lightmap)].lightmapColor));
            mesh_->set("uHasLightmap", 1);
        } else {
            glBindTexture(GL_TEXTURE_2D, cache.texture(*Texture::white()));
            mesh_->set("uHasLightmap", 0);
        }
        const GpuCache::MeshBuffers& mb = cache.mesh(*g->mesh);
        glBindVertexArray(mb.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
        for (int i = 0; i < 8; ++i) {
            const auto loc = static_cast<GLuint>(4 + i);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset * sizeof(Instance) + static_cast<size_t>(i) * sizeof(glm::vec4)));
            glVertexAttribDivisor(loc, 1);
        }
        const auto count = static_cast<GLsizei>(g->instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, mb.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        ++stats.sceneDrawCalls;
        stats.meshInstances += g->instances.size();
        stats.triangles += static_cast<size_t>(mb.indexCount / 3) * g->instances.size();
        offset += g->instances.size();
    }
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::buildSprites(const Camera& camera, RenderWorld& world, RenderStats& stats) {
    spriteVertices_.clear();
    spriteBatches_.clear();
    const Transform& ct = camera.transform();
    const glm::vec3 right = ct.right(), up = ct.up(), eye = ct.position();

    auto batchFor = [&](const Material* m, bool particles) {
        if (spriteBatches_.empty() || spriteBatches_.back().material != m || spriteBatches_.back().particles != particles)
            spriteBatches_.push_back({m, particles, spriteVertices_.size(), 0});
    };
    auto push = [&](const glm::vec3& p, const glm::vec2& uv, const glm::vec4& c) {
        spriteVertices_.push_back({p, uv, c});
        ++spriteBatches_.back().count;
    };
    auto quad = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec2& uva,
                    const glm::vec2& uvb, const glm::vec2& uvc, const glm::vec2& uvd, const glm::vec4& ca,
                    const glm::vec4& cb, const glm::vec4& cc, const glm::vec4& cd) {
        push(a, uva, ca);
        push(b, uvb, cb);
        push(c, uvc, cc);
        push(a, uva, ca);
        push(c, uvc, cc);
        push(d, uvd, cd);
    };

    std::vector<ParticleSystem*> systems(world.particleSystems.items().begin(), world.particleSystems.items().end());
    std::sort(systems.begin(), systems.end(), [](const ParticleSystem* a, const ParticleSystem* b) {
        const uint64_t ma = a->material ? a->material->serial() : 0, mb = b->material ? b->material->serial() : 0;
        return ma != mb ? ma < mb : a->id() < b->id();
    });
    for (ParticleSystem* ps : systems) {
        if (ps->particleCount() == 0) continue;
        const Material* m = ps->material ? ps->material.get() : defaultParticleMaterial_.get();
        batchFor(m, true);
        for (const auto& p : ps->particles()) {
            const glm::vec3 c = ps->worldPosition(p);
            const float h = 0.5f * ps->currentSize(p);
            const glm::vec4 col = ps->currentColor(p);
            const glm::vec3 r = right * h, u = up * h;
            quad(c - r - u, c + r - u, c + r + u, c - r + u, {0, 1}, {1, 1}, {1, 0}, {0, 0}, col, col, col, col);
        }
        stats.particles += ps->particleCount();
    }

    const double now = Time::timeAsDouble();
    std::vector<glm::vec3> pts;
    std::vector<double> times;
    for (TrailRenderer* t : world.trails.items()) {
        pts.clear();
        times.clear();
        for (const auto& p : t->points()) {
            pts.push_back(p.position);
            times.push_back(p.time);
        }
        if (t->emitting) {
            const glm::vec3 head = t->transform().position();
            if (pts.empty() || glm::distance(pts.back(), head) > 1e-4f) {
                pts.push_back(head);
                times.push_back(now);
            }
        }
        if (pts.size() < 2 || t->time <= 0.0f) continue;
        batchFor(t->material ? t->material.get() : defaultTrailMaterial_.get(), false);
        auto widthAt = [&](size_t i) {
            const float f = std::clamp(static_cast<float>((now - times[i]) / static_cast<double>(t->time)), 0.0f, 1.0f);
            return std::pair{0.5f * glm::mix(t->startWidth, t->endWidth, f), glm::mix(t->startColor, t->endColor, f)};
        };
        auto sideAt = [&](size_t i) {
            const glm::vec3 dir = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
            glm::vec3 s = glm::cross(dir, eye - pts[i]);
            const float len = glm::length(s);
            return len > 1e-6f ? s / len : right;
        };
        glm::vec3 prevSide = sideAt(0);
        auto [prevW, prevC] = widthAt(0);
        for (size_t i = 1; i < pts.size(); ++i) {
            const glm::vec3 side = sideAt(i);
            auto [w, c] = widthAt(i);
            const float u0 = static_cast<float>(i - 1) / static_cast<float>(pts.size() - 1);
            const float u1 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
            quad(pts[i - 1] - prevSide * prevW, pts[i - 1] + prevSide * prevW, pts[i] + side * w, pts[i] - side * w,
                 {u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}, prevC, prevC, c, c);
            prevSide = side;
            prevW = w;
            prevC = c;
            ++stats.trailSegments;
        }
    }
}

void SceneRenderer::drawSprites(GpuCache& cache, const glm::mat4& viewProj, RenderStats& stats) {
    if (spriteVertices_.empty()) return;
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    const size_t bytes = spriteVertices_.size() * sizeof(SpriteVertex);
    if (bytes > spriteCapacity_) spriteCapacity_ = std::max(bytes, spriteCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), spriteVertices_.data());

    sprite_->use();
    sprite_->set("uViewProj", viewProj);
    sprite_->set("uTex", 0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    for (const SpriteBatch& b : spriteBatches_) {
        const Material& m = *b.material;
        const Texture& tex = m.texture ? *m.texture : (b.particles ? *defaultParticleMaterial_->texture : *Texture::white());
        glBindTexture(GL_TEXTURE_2D, cache.texture(tex));
        sprite_->set("uColor", m.color);
        sprite_->set("uEmission", m.emission);
        setBlend(m.blend == Material::Blend::Opaque ? Material::Blend::Transparent : m.blend);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        ++stats.sceneDrawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
