#pragma once
// Vectors, rotations and matrices for a y-up, left-handed world:
// yaw 0 faces +z, yaw 90 faces +x; Euler angles are degrees, applied z, then x, then y.
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

/// The trigonometry the game's simulation uses, the same to the last bit on every build. The C
/// libraries' float functions differ in their last bit (the desktop's from the web build's), and one
/// bit of an aim or a turn is enough for a later shot to miss on one and hit on the other: these
/// work in double, where both libraries are within an ulp of the true value, and round once to float.
namespace portable {
float sin(float x);
float cos(float x);
float tan(float x);
float asin(float x);
float acos(float x);
float atan2(float y, float x);
float hypot(float x, float y);
}  // namespace portable

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float lengthSquared() const { return x * x + y * y + z * z; }
  /// Unit vector in the same direction; the zero vector for a (near) zero vector.
  Vec3 normalized() const {
    float len = length();
    return len > 1e-5f ? *this / len : Vec3{};
  }

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).length();
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
};

/// Unit quaternion (x, y, z, w).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }

  /// Rotation by Euler angles in degrees: about z, then x, then y.
  static Quat euler(Vec3 degrees);
  static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
  static Quat angleAxis(float degrees, Vec3 axis);
  /// The rotation whose forward (+z) looks along `forward`, with `up` as near the up direction as it can be.
  /// A zero direction gives the identity.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

  /// Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  /// eulerAngles().y alone: the turn about the vertical, degrees.
  float yaw() const;
  Quat normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-8f) return identity();
    return {x / len, y / len, z / len, w / len};
  }
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  constexpr bool operator==(const Quat&) const = default;
};

constexpr float dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
/// Angle in degrees between two rotations.
float angle(Quat a, Quat b);
/// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);

/// Column-major 4x4 matrix (m[column][row]), for cameras and drawing.
struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Mat4 identity() { return {}; }
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  /// Perspective projection for a left-handed view space looking down +z into clip space
  /// with depth in [-1, 1]; fov is the vertical field of view in degrees.
  static Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;
  Vec3 transformVector(Vec3 v) const;
  /// Applies the full projective transform and divides by w.
  Vec3 projectPoint(Vec3 p) const;
  Mat4 inverse() const;
  const float* data() const { return &m[0][0]; }
};

// Scalar helpers
inline float clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline int clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}
inline float lerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * clamp01(t);
}
inline Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
/// t wrapped into [0, length).
float repeat(float t, float length);
/// t bounced back and forth between 0 and length.
float pingPong(float t, float length);
/// Moves `current` toward `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
/// Angle wrapped into [0, 360).
float wrapDegrees(float degrees);

}  // namespace engine
