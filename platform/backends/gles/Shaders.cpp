/*
 * Holds the GLSL ES 3.00 texts for the scene, the backdrop, the shadow map and the interface, and
 * makes program variants by inserting preprocessor lines below the version line.
 * SceneRenderer::Create passes the scene's vertex and fragment texts through SceneSource with the
 * same kind, so the values handed from one stage to the other agree. ShapeSource does the like for
 * a single fragment text, giving one program per icon or picture. Attribute locations and uniform
 * names are a contract with the drawing code: a number or name changed here must change where the
 * buffers are laid out and the uniforms set.
 */
#include "platform/backends/gles/Shaders.h"

#include <string>

namespace platform::gles::shaders {

// Builds a whole shader text for one kind by copying the shared text and putting the defines under
// its first line. Both stages of a program must be given the same kind. With the vertex stage
// built as a lit kind and the fragment stage as a cloud, the fragment would read a vRay that the
// vertex stage never declares, and the program would not link. The text passed in must begin with
// its version line and end that line with a newline.
std::string SceneSource(const char* source, SurfaceKind kind) {
  // The version line must stay first; the kind's names follow it.
  std::string text(source);
  // For a text that begins "#version 300 es" the newline is character 15, so the insertion starts
  // at 16, the first character of the second line. A text without a newline would make find return
  // npos, and adding 1 wraps that to 0: the defines would then land ahead of everything, where
  // GLSL ES allows nothing before the version.
  const std::size_t afterVersion = text.find('\n') + 1;
  // The numbers written here have to equal the SurfaceKind enumerators, since the kind goes in as
  // its plain integer; reordering the enum without this list would build each surface with
  // another's code. SHADED and TRACED are expanded where an #if tests them. For kind 4, SHADED
  // comes out 0 and TRACED 1, so the vertex stage computes vRay and skips the normal and the
  // light-space position. For kind 2 or 6 both are 0, which leaves only vWorld and vLocal.
  const std::string defines =
      "#define KIND_LIT 0\n#define KIND_GRADIENT 1\n#define KIND_UNLIT 2\n#define KIND_HOLLOW 3\n"
      "#define KIND_CLOUD 4\n#define KIND_OUTLINE 5\n#define KIND_BEACON 6\n"
      "#define KIND " +
      std::to_string(int(kind)) +
      "\n"
      // Each kind keeps only what it reads: the shaded kinds their normals and the sun's view,
      // the traced ones (clouds, outlines) the line of sight.
      "#define SHADED (KIND == KIND_LIT || KIND == KIND_GRADIENT || KIND == KIND_HOLLOW)\n"
      "#define TRACED (KIND == KIND_CLOUD || KIND == KIND_OUTLINE)\n";
  text.insert(afterVersion, defines);
  return text;
}

// Makes the fragment text for one shape number, fixed at compile time so the compiler can drop the
// branches of the other shapes. Numbers 16 to 21 are the chests: 20 gives (20 - 16) % 3 = 1, the
// second colouring, and is at least 19, so open. The others go to Icon, where a number with no
// branch of its own, such as 0, falls through to a box from -1 to 1 that fills the square. A new
// icon therefore needs both a free number outside 16 to 21 and a branch in Icon.
std::string ShapeSource(int shape) {
  // Works on a copy, as the constant is the common start for each shape. The constant does not
  // compile by itself: its main tests SHAPE in an #if, and that name exists only once the next
  // step has added it.
  std::string text(kUiShapeFragment);
  // Shape 7 gives a text whose first lines are the version, "#define SHAPE 7" and then the
  // precision statement. This relies on UI_FRAGMENT_INPUTS keeping the version as its first line,
  // ended by a newline. Compile messages for these programs count one line more than the text
  // does.
  text.insert(text.find('\n') + 1, "#define SHAPE " + std::to_string(shape) + "\n");
  return text;
}

// The faces of a cube that another cube lies against (HiddenFaces.h): bit i of the instance's
// mask is the face whose normal is, in order, +x, -x, +y, -y, +z, -z.
#define HIDDEN_FACES \
  "layout(location = 6) in uint aHidden;\n" \
  "bool FaceHidden(vec3 n) {\n" \
  "  int face = n.x > 0.5 ? 0 : n.x < -0.5 ? 1 : n.y > 0.5 ? 2 : n.y < -0.5 ? 3 : n.z > 0.5 ? 4 : 5;\n" \
  "  return ((aHidden >> uint(face)) & 1u) != 0u;\n" \
  "}\n"

// The version is an ordinary literal joined to HIDDEN_FACES because a macro is not expanded inside
// a raw string. The mat4 at location 2 takes locations 2 to 5, one for each column, which is why
// the mask sits at 6. A mask of 5 (binary 101) hides the +x and +y faces, and 0 hides none. Each
// corner of a face carries that face's normal, so all of its corners go to the same point outside
// the clip volume and none of the face remains. Shaded and traced kinds invert aModel, so an
// instance scaled to zero on an axis has no usable result.
const char* const kSceneVertex = "#version 300 es\n" HIDDEN_FACES R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
// The lines of sight: xyz where they leave from and w = 1, or xyz their one direction and w = 0
// in a flat view.
uniform vec4 uSight;
out vec3 vWorld;
out vec3 vLocal;
#if SHADED
out vec3 vNormal;
out vec4 vLightClip;
#endif
#if TRACED
out vec3 vRay;
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
#if SHADED || TRACED
  mat3 toLocal = inverse(mat3(aModel));
#endif
#if SHADED
  // Stretched cubes (the flat-view depth stretch) need the inverse transpose to keep normals true.
  vNormal = normalize(transpose(toLocal) * aNormal);
  vLightClip = uLightViewProjection * world;
#endif
  vLocal = aPosition;
#if TRACED
  // The line of sight through this point in the mesh's own space; linear in the point, so it
  // reaches every fragment exact.
  vRay = toLocal * (uSight.w > 0.5 ? world.xyz - uSight.xyz : uSight.xyz);
#endif
  gl_Position = uViewProjection * world;
  // A face inside the blocks goes outside the view, neither rasterised nor shaded.
  if (FaceHidden(aNormal)) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// Exactly one main survives the #if chain. In the last branch a face turned to a white sun gets
// 0.62 + 0.45 = 1.07 of its colour, and one turned away 0.62; points outside the shadow map count
// as lit. Emission is added before the fog, so distance hides a glow too. With the lowest block at
// height 0 the gradient spans -2.5 to 1, and height 0 is 2.5 / 3.5, about 0.71 of the way up. A
// cloud line through one puff's centre has density 1 and alpha 1 - exp(-2.4), about 0.91. An
// outline nudges zero ray components by 1e-6 to avoid dividing by zero.
const char* const kSceneFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vLocal;
#if SHADED
in vec3 vNormal;
in vec4 vLightClip;
#endif
#if TRACED
in vec3 vRay;
#endif
out vec4 oColor;

uniform vec4 uColor;      // main colour
uniform vec4 uColorHigh;  // block colour, at the top of the level
uniform vec4 uColorLow;   // fog colour, at the bottom
uniform vec4 uColorX;     // multiplies faces that look along x
uniform vec4 uColorY;     // laid over faces that look along z, by its alpha
uniform vec3 uEmission;   // light of the surface's own (a skin's glowing edges), added after shading
uniform vec3 uFogColor;

// How far a point of a unit cube's surface is into its edge band: 0 on a face, 1 on the edge.
float EdgeBandAt(vec3 local, float width) {
  vec3 a = abs(local);
  // The face's own axis is the largest; the edge is where the second largest nears 0.5 too.
  float second = max(min(a.x, a.y), min(max(a.x, a.y), a.z));
  float soft = max(fwidth(second), 1e-4);
  return smoothstep(0.5 - width - soft, 0.5 - width + soft, second);
}

#if KIND == KIND_CLOUD
// Rounded puffs inside a cloud's box, seen along the line of sight: how much cloud the line
// crosses (0 at a puff's rim, so the rims are soft) and how much of it faces up.
void CloudPuffs(out float density, out float up) {
  const vec4 kPuffs[4] = vec4[4](vec4(0.0, -0.06, 0.0, 0.44), vec4(-0.22, -0.14, 0.06, 0.28),
                                 vec4(0.24, -0.12, -0.05, 0.3), vec4(0.06, 0.1, 0.02, 0.34));
  vec3 d = normalize(vRay);
  density = 0.0;
  up = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec3 oc = vLocal - kPuffs[i].xyz;
    float r = kPuffs[i].w;
    float b = dot(oc, d);
    float reach = b * b - dot(oc, oc) + r * r;  // r^2 less the line's distance from the centre, squared
    if (reach <= 0.0) continue;
    float f = reach / (r * r);
    density += f;
    up += f * ((oc.y + d.y * (-b - sqrt(reach))) / r);
  }
  up = density > 0.0 ? up / density : 0.0;
}

void main() {
  // Cloud: light puffs that thin out to nothing at their rims, brighter where they face up,
  // and always lighter than the sky behind, whatever colour the material is tinted.
  float density, up;
  CloudPuffs(density, up);
  float alpha = uColor.a * (1.0 - exp(-2.4 * density * density));
  if (alpha < 0.004) discard;
  vec3 light = mix(uFogColor, vec3(1.0), 0.8);
  light = mix(light, uColor.rgb, 0.08) * (0.9 + 0.1 * up);
  oColor = vec4(max(light, min(uFogColor + 0.05, 1.0)), alpha);
}

#elif KIND == KIND_OUTLINE
uniform float uOutlined;  // the half size of the box an outline's mesh is drawn round

void main() {
  // Outline: the box's edges in the main colour over a see-through fill ("_ColorHigh"), so a
  // hidden cube shows as a ghost of itself. The mesh is larger than the box: only lines of
  // sight that meet the box itself draw, with the edges where they meet it.
  vec3 d = vRay + vec3(equal(vRay, vec3(0.0))) * 1e-6;
  vec3 t1 = (-uOutlined - vLocal) / d, t2 = (uOutlined - vLocal) / d;
  vec3 tNear = min(t1, t2), tFar = max(t1, t2);
  float enter = max(max(tNear.x, tNear.y), tNear.z), leave = min(min(tFar.x, tFar.y), tFar.z);
  if (leave < max(enter, 0.0)) discard;
  float edge = EdgeBandAt((vLocal + d * enter) * (0.5 / uOutlined), 0.08);
  oColor = mix(uColorHigh, vec4(uColor.rgb, 0.9), edge);
}

#elif KIND == KIND_BEACON
uniform float uPulse;  // 0 to 1 over each pulse

void main() {
  // Beacon: a steady ring and a wave that leaves it and fades as it goes, round the mark's
  // centre; the middle stays clear so what it marks shows.
  float r = length(vLocal.xy) * 2.0;
  float width = max(0.05, 1.5 * fwidth(r));
  float ring = exp(-pow((r - 0.6) / width, 2.0));
  float wave = (1.0 - uPulse) * exp(-pow((r - mix(0.6, 0.97, uPulse)) / width, 2.0));
  float halo = 0.16 * smoothstep(0.3, 0.6, r) * smoothstep(0.97, 0.6, r);
  oColor = vec4(uColor.rgb, uColor.a * clamp(ring + 0.85 * wave + halo, 0.0, 1.0));
}

#else
// The surfaces: "lit" and "player" (the main colour, shaded), "block" (the height gradient with
// side tints), "unlit" (the main colour as it is), "hollow" (translucent gradient faces with a
// solid frame).
uniform vec2 uGradient;  // world heights where the gradient is all low and all high
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec3 uEye;
uniform vec3 uForward;
uniform vec2 uFog;  // view depths where the fog starts and where it has swallowed everything

const float kAmbient = 0.62;
const float kDiffuse = 0.45;

#if SHADED
float Sunlight(vec3 n) {
  vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
  if (uShadowStrength <= 0.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
    return 1.0;
  float slope = 1.0 - clamp(dot(n, -uLightDirection), 0.0, 1.0);
  float depth = p.z - (0.0015 + 0.004 * slope);
  // One lookup: the map's linear filter with its depth comparison blends the four nearest
  // texels' verdicts in hardware, which softens the shadow's edge over one texel.
  float lit = texture(uShadowMap, vec3(p.xy, depth));
  return 1.0 - uShadowStrength * (1.0 - lit);
}
#endif

void main() {
  vec3 base = uColor.rgb;
  float alpha = uColor.a;
#if SHADED
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#endif
#if KIND == KIND_GRADIENT || KIND == KIND_HOLLOW
  float t = clamp((vWorld.y - uGradient.x) / max(uGradient.y - uGradient.x, 1e-3), 0.0, 1.0);
  base = mix(uColorLow.rgb, uColorHigh.rgb, t);
  if (abs(n.x) > 0.5) base *= uColorX.rgb;
  else if (abs(n.z) > 0.5) base = mix(base, uColorY.rgb, uColorY.a);
#endif
#if KIND == KIND_GRADIENT
  alpha = 1.0;
#endif
#if SHADED
  float direct = max(dot(n, -uLightDirection), 0.0) * Sunlight(n);
  base *= kAmbient + kDiffuse * direct * uLightColor;
#endif
#if KIND == KIND_HOLLOW
  // Hollow: a solid frame round glass faces, so the block behind shows through at once.
  float edge = EdgeBandAt(vLocal, 0.07);
  vec3 frame = mix(base * 0.45, vec3(0.08), 0.35);
  base = mix(base, frame, edge);
  alpha = mix(alpha, 1.0, edge);
#elif SHADED
  // A faint darker seam along the edges, so a wall of equal blocks still shows its cells.
  base *= 1.0 - 0.10 * EdgeBandAt(vLocal, 0.035);
#endif
  base += uEmission;
  float depthAlongView = dot(vWorld - uEye, uForward);
  float fog = smoothstep(uFog.x, uFog.y, depthAlongView);
  oColor = vec4(mix(base, uFogColor, fog), alpha);
}
#endif
)";

// Stretches the unit square over the whole screen: (0, 0) becomes (-1, -1) and (0, 1) becomes (-1,
// 1), whatever the window's size. The depth is a fixed 0, the middle of the range, so this must be
// drawn with depth testing and depth writes off, as SceneRenderer::Draw does; with writes on, it
// would hide the farther part of the scene. Locations 0 and 1 match the position and colour of
// BackdropVertex.
const char* const kBackdropVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // 0 to 1 across the screen
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPosition * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Writes the blended vertex colour as it comes, so halfway up a red of 0.2 below and 0.6 above
// gives 0.4. The alpha passes through as well; DrawBackdrop sets it to 1 at both ends, on which
// the skipped colour clear depends. The precision line is required, since floats have no default
// precision in an ES fragment shader.
const char* const kBackdropFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Uses the same attribute locations as kSceneVertex, so the same mesh buffers serve both passes.
// Its position must stay the same transform that kSceneVertex puts in vLightClip, because the
// surface shader compares that depth with the one stored here. Small differences are absorbed by
// the polygon offset during this pass and by the surface shader's bias, 0.0015 facing the sun and
// up to 0.0055 edge on. The normal is read only to find the face's bit in the mask, so covered
// faces are left out here as they are in the camera's view.
const char* const kDepthVertex = "#version 300 es\n" HIDDEN_FACES R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
  if (FaceHidden(aNormal)) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// Nothing to compute: the depth comes from the rasteriser, which also applies the polygon offset.
// The stage still has to exist, as an ES program does not link without a fragment shader. Writing
// gl_FragDepth here would replace the offset depth and bring back surfaces shadowing themselves.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Turns pixels into clip space: on an 800 by 600 screen, pixel (200, 450) becomes (-0.5, 0.5).
// uScreen must not be zero either way. Give all corners of a quad the same aShape, or
// interpolation would change the mode and sizes across it. In kUiFragment, mode 1 with half sizes
// 50 and 20 and radius 8 gives q = (8, -12) at the right edge's middle, so distance 0 and coverage
// one half; mode 2 puts a glyph's outline at atlas value 0.5. The shape shader divides by the
// smaller half size, so pictures keep their proportions in an oblong rectangle.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // screen pixels, y up
layout(location = 1) in vec2 aUv;        // atlas coordinates, or pixels from the rectangle's centre
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;     // mode, half width, half height, corner radius
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// What every interface quad reads, whichever of the two shaders draws it.
#define UI_FRAGMENT_INPUTS \
  "#version 300 es\n" \
  "precision highp float;\n" \
  "in vec2 vUv;\n" \
  "in vec4 vColor;\n" \
  "in vec4 vShape;\n" \
  "uniform sampler2D uAtlas;\n" \
  "out vec4 oColor;\n"

// Plain and rounded rectangles and glyphs: most of the interface. Kept apart
// from the shapes below, as a software renderer runs every line of a shader for every pixel.
const char* const kUiFragment = UI_FRAGMENT_INPUTS R"(
void main() {
  int mode = int(vShape.x + 0.5);
  float coverage = 1.0;
  if (mode == 1) {
    vec2 half_ = vShape.yz;
    float r = min(vShape.w, min(half_.x, half_.y));
    vec2 q = abs(vUv) - (half_ - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    coverage = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
  } else if (mode == 2) {
    float distance = texture(uAtlas, vUv).r;
    float soft = max(fwidth(distance) * 0.7, 1e-4);
    coverage = smoothstep(0.5 - soft, 0.5 + soft, distance);
  }
  oColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// The control icons and the chest pictures, drawn from their outline maths, one program for each.
const char* const kUiShapeFragment = UI_FRAGMENT_INPUTS R"(
float Box(vec2 p, vec2 b) {
  vec2 d = abs(p) - b;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}

float RoundBox(vec2 p, vec2 b, float r) { return Box(p, b - vec2(r)) - r; }

float Segment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}

float Cross(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}

// A convex quadrilateral with its corners in order round it, as one shape: two triangles joined
// along a diagonal would each end there, and their soft edges would leave a faint seam inside.
float Quad(vec2 p, vec2 p0, vec2 p1, vec2 p2, vec2 p3) {
  float d = min(min(Segment(p, p0, p1), Segment(p, p1, p2)), min(Segment(p, p2, p3), Segment(p, p3, p0)));
  vec4 side = vec4(Cross(p1 - p0, p - p0), Cross(p2 - p1, p - p1), Cross(p3 - p2, p - p2), Cross(p0 - p3, p - p3));
  bool inside = all(greaterThanEqual(side, vec4(0.0))) || all(lessThanEqual(side, vec4(0.0)));
  return inside ? -d : d;
}

// Distance to the circle arc of radius r from angle a0 anticlockwise to a1 (radians).
float Arc(vec2 p, float r, float a0, float a1) {
  float t = mod(atan(p.y, p.x) - a0, 6.2831853);
  if (t <= a1 - a0) return abs(length(p) - r);
  return min(length(p - r * vec2(cos(a0), sin(a0))), length(p - r * vec2(cos(a1), sin(a1))));
}

// Distance to the arc of the ellipse of radii r about c, from angle a0 anticlockwise to a1
// (radians, of the circle the ellipse is squeezed from); good near the arc, which is all an
// outline needs.
float EllipseArc(vec2 p, vec2 c, vec2 r, float a0, float a1) {
  vec2 q = (p - c) / r;
  float lq = max(length(q), 1e-4);
  float t = mod(atan(q.y, q.x) - a0, 6.2831853);
  if (t <= a1 - a0) return abs(lq - 1.0) / length(q / (lq * r));
  vec2 e0 = c + r * vec2(cos(a0), sin(a0)), e1 = c + r * vec2(cos(a1), sin(a1));
  return min(length(p - e0), length(p - e1));
}

float Star(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

// A hexagon with a corner at the top, of inradius r (a cube seen from above one corner).
float Hexagon(vec2 p, float r) {
  const vec3 k = vec3(-0.866025404, 0.5, 0.577350269);
  p = abs(p.yx);
  p -= 2.0 * min(dot(k.xy, p), 0.0) * k.xy;
  p -= vec2(clamp(p.x, -k.z * r, k.z * r), r);
  return length(p) * sign(p.y);
}

// The tab pictures as solid shapes, with their inner lines.
float House(vec2 p) {
  float d = min(Triangle(p, vec2(-0.82, 0.1), vec2(0.82, 0.1), vec2(0.0, 0.82)), Box(p - vec2(0.0, -0.32), vec2(0.58, 0.48)));
  return d;
}
float Door(vec2 p) { return Box(p - vec2(0.0, -0.5), vec2(0.15, 0.3)); }
float Bag(vec2 p) { return Box(p - vec2(0.0, -0.22), vec2(0.62, 0.58)) - 0.06; }
float BagHandle(vec2 p) { return Arc(p - vec2(0.0, 0.36), 0.28, 0.0, 3.14159265) - 0.07; }
float CubeSeams(vec2 p) {
  float R = 0.8 / 0.866025404;
  float d = Segment(p, vec2(0.0), R * vec2(-0.866025404, 0.5));
  d = min(d, Segment(p, vec2(0.0), R * vec2(0.866025404, 0.5)));
  return min(d, Segment(p, vec2(0.0), vec2(0.0, -R)));
}

// A hand with its first finger up, the fingertip at (-0.12, 0.8): a finger showing a stroke.
float Hand(vec2 p) {
  float finger = RoundBox(p - vec2(-0.12, 0.3), vec2(0.16, 0.5), 0.16);
  float palm = RoundBox(p - vec2(0.08, -0.38), vec2(0.42, 0.38), 0.2);
  float knuckles = RoundBox(p - vec2(0.22, -0.02), vec2(0.28, 0.14), 0.14);
  float thumb = RoundBox(p - vec2(-0.38, -0.3), vec2(0.12, 0.26), 0.12);
  return min(min(finger, palm), min(knuckles, thumb));
}

// The icons, in a box from -1 to 1 each way; negative inside.
float Icon(int id, vec2 p) {
  if (id == 1) return min(Box(p - vec2(-0.3, 0.0), vec2(0.13, 0.58)), Box(p - vec2(0.3, 0.0), vec2(0.13, 0.58)));
  if (id == 2) {
    // A cube with an arrow running round it on a ring seen from the side: the camera going round
    // the level.
    vec2 c = p - vec2(0.0, 0.14);
    float s = 0.42 / 0.8;
    float d = max(Hexagon(c, 0.42), -(CubeSeams(c / s) * s - 0.035));
    const vec2 ringCentre = vec2(0.0, -0.12), ringRadii = vec2(0.88, 0.4);
    float a0 = radians(160.0), a1 = radians(380.0);
    d = min(d, EllipseArc(p, ringCentre, ringRadii, a0, a1) - 0.075);
    vec2 e = ringCentre + ringRadii * vec2(cos(a1), sin(a1));
    vec2 along = normalize(vec2(-ringRadii.x * sin(a1), ringRadii.y * cos(a1)));
    vec2 across = vec2(-along.y, along.x);
    return min(d, Triangle(p, e + along * 0.3, e + across * 0.22, e - across * 0.22));
  }
  if (id == 3) return abs(Box(p, vec2(0.62)) - 0.1) - 0.07;
  if (id == 4) {
    float d = abs(Box(p, vec2(0.14))) - 0.05;
    d = min(d, Box(p - vec2(0.5, 0.0), vec2(0.17)));
    d = min(d, Box(p + vec2(0.5, 0.0), vec2(0.17)));
    d = min(d, Box(p - vec2(0.0, 0.5), vec2(0.17)));
    return min(d, Box(p + vec2(0.0, 0.5), vec2(0.17)));
  }
  if (id == 5) {
    float d = Box(p - vec2(0.0, -0.08), vec2(0.11, 0.38));
    d = min(d, Triangle(p, vec2(-0.42, 0.22), vec2(0.42, 0.22), vec2(0.0, 0.72)));
    return min(d, Box(p - vec2(0.0, -0.68), vec2(0.6, 0.09)));
  }
  if (id == 6) {
    float d = Box(p - vec2(-0.5, 0.0), vec2(0.14, 0.2));
    d = min(d, Quad(p, vec2(-0.4, 0.2), vec2(0.02, 0.55), vec2(0.02, -0.55), vec2(-0.4, -0.2)));
    d = min(d, Arc(p - vec2(0.02, 0.0), 0.32, radians(-50.0), radians(50.0)) - 0.06);
    return min(d, Arc(p - vec2(0.02, 0.0), 0.58, radians(-50.0), radians(50.0)) - 0.06);
  }
  if (id == 7) return Segment(p, vec2(-0.75, -0.75), vec2(0.75, 0.75)) - 0.1;
  if (id == 8) return Star(p, 0.85, 0.45);
  if (id == 9) return min(abs(House(p)) - 0.07, abs(Door(p)) - 0.06);
  if (id == 10) return max(House(p), -Door(p));
  if (id == 11) return min(abs(Bag(p)) - 0.07, BagHandle(p));
  if (id == 12) return min(max(Bag(p), -(Arc(p - vec2(0.0, 0.02), 0.2, 3.14159265, 6.2831853) - 0.06)), BagHandle(p));
  if (id == 13) return min(abs(Hexagon(p, 0.8)) - 0.07, CubeSeams(p) - 0.06);
  if (id == 14) return max(Hexagon(p, 0.8), -(CubeSeams(p) - 0.045));
  if (id == 15) return max(length(p) - 0.9, -(abs(length(p) - 0.66) - 0.06));
  if (id == 22) return Hand(p);
  if (id == 23) return Hand(p) + 0.08;
  if (id == 24) return Triangle(p, vec2(-0.8, 0.55), vec2(0.8, 0.55), vec2(0.0, -0.75)) - 0.1;
  if (id == 25) return Triangle(p, vec2(-0.8, -0.55), vec2(0.8, -0.55), vec2(0.0, 0.75)) - 0.1;
  if (id == 26) return Triangle(p, vec2(-0.8, 0.55), vec2(0.8, 0.55), vec2(0.0, -0.75)) + 0.1;
  if (id == 27) return Triangle(p, vec2(-0.8, -0.55), vec2(0.8, -0.55), vec2(0.0, 0.75)) + 0.1;
  return Box(p, vec2(1.0));
}

// Coverage of a shape at distance d (negative inside), smoothed over one pixel.
float Cover(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0); }

// Lays a shape of colour c over what is there.
vec4 Over(vec4 under, float d, vec3 c) {
  float a = Cover(d);
  return vec4(mix(under.rgb, c, a), max(under.a, a));
}


// A treasure chest, closed or open, in its kind's colours: body and lid, the metal bands and the
// lock; the diamond chest has a gem in its lock. Open, the lid stands up behind a glowing inside.
vec4 ChestPicture(vec2 p, int kind, bool open) {
  vec3 body, lid, band, gem;
  if (kind == 0) {
    body = vec3(0.42, 0.47, 0.56); lid = vec3(0.55, 0.6, 0.69); band = vec3(0.86, 0.89, 0.94); gem = band;
  } else if (kind == 1) {
    body = vec3(0.55, 0.29, 0.13); lid = vec3(0.68, 0.38, 0.17); band = vec3(1.0, 0.78, 0.2); gem = band;
  } else {
    body = vec3(0.27, 0.18, 0.58); lid = vec3(0.38, 0.26, 0.74); band = vec3(0.55, 0.93, 1.0); gem = vec3(0.35, 1.0, 0.95);
  }
  vec3 ink = vec3(0.1, 0.09, 0.14);
  vec4 c = vec4(0.0);
  float bodyD = RoundBox(p - vec2(0.0, -0.36), vec2(0.84, 0.46), 0.08);
  float lidD = open ? RoundBox(p - vec2(0.0, 0.42), vec2(0.78, 0.3), 0.12)
                    : max(RoundBox(p - vec2(0.0, 0.22), vec2(0.84, 0.34), 0.3), -(p.y - 0.06));
  float whole = min(bodyD, lidD);
  if (open) {
    // The lid stands open behind the chest, its inside towards us, over light pouring out.
    lidD = RoundBox(p - vec2(0.0, 0.44), vec2(0.8, 0.26), 0.12);
    whole = min(bodyD, lidD);
    // Fades to nothing well inside the picture's rectangle, so no edge of it shows.
    float glow = max(1.0 - length((p - vec2(0.0, 0.15)) * vec2(0.85, 1.2)), 0.0);
    c = vec4(vec3(1.0, 0.93, 0.55), 0.85 * glow * glow);
    c = Over(c, lidD - 0.06, ink);
    c = Over(c, lidD, band);
    c = Over(c, lidD + 0.08, body * 0.55);
  }
  c = Over(c, (open ? bodyD : whole) - 0.06, ink);
  c = Over(c, bodyD, body);
  if (open) c = Over(c, RoundBox(p - vec2(0.0, 0.1), vec2(0.76, 0.08), 0.06), vec3(1.0, 0.92, 0.6));
  if (!open) c = Over(c, lidD, lid);
  // A lighter rim along the top of the lid.
  if (!open) c = Over(c, max(lidD, -(lidD + 0.07)), mix(lid, vec3(1.0), 0.3));
  float bands = min(abs(p.x - 0.52), abs(p.x + 0.52)) - 0.08;
  c = Over(c, max(bands, bodyD), band);
  if (!open) c = Over(c, max(bands, lidD), band);
  c = Over(c, max(abs(p.y - (open ? -0.04 : 0.06)) - 0.05, whole), mix(band, ink, 0.25));
  if (!open) {
    float plate = RoundBox(p - vec2(0.0, -0.06), vec2(0.17, 0.2), 0.05);
    c = Over(c, plate - 0.04, ink);
    c = Over(c, plate, band);
    if (kind == 2) {
      vec2 q = abs(p - vec2(0.0, -0.06));
      c = Over(c, (q.x + q.y * 0.8) - 0.13, gem);
      c = Over(c, length(p - vec2(-0.03, -0.02)) - 0.03, vec3(1.0));
    } else {
      c = Over(c, min(length(p - vec2(0.0, -0.02)) - 0.05, Box(p - vec2(0.0, -0.11), vec2(0.022, 0.07))), ink);
    }
  }
  if (open) {
    // The light spills over the lid and the rim.
    float glow = max(1.0 - length((p - vec2(0.0, 0.12)) * vec2(0.9, 1.6)), 0.0);
    c.rgb = mix(c.rgb, vec3(1.0, 0.96, 0.75), 0.55 * glow * glow);
  }
  return c;
}

// SHAPE, the icon or picture this program draws, is defined before the source is compiled.
void main() {
  vec2 p = vUv / max(min(vShape.y, vShape.z), 1e-3);
#if SHAPE >= 16 && SHAPE <= 21
  vec4 picture = ChestPicture(p, (SHAPE - 16) % 3, SHAPE >= 19);
  oColor = vec4(vColor.rgb * picture.rgb, vColor.a * picture.a);
#else
  float d = Icon(SHAPE, p);
  oColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0));
#endif
}
)";

#undef UI_FRAGMENT_INPUTS
#undef HIDDEN_FACES

}  // namespace platform::gles::shaders
