/*
 * Builds rotations, reads angles back out of them, wraps scalars and composes 4x4 matrices.
 * Trigonometric calls go through the double-precision wrappers at the top, so a direct std::sin in
 * a later function would break the bit-for-bit agreement between builds. Quat::euler fixes the
 * order qy * qx * qz, and eulerAngles and yaw invert that same order, so the three change
 * together. A Mat4 starts as the identity, and orthographic and the singular case of inverse rely
 * on the entries they leave alone.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

namespace portable {
// Each keeps its double result in a variable before rounding, so that no compiler narrows the call
// back to the float function.
float sin(float x) {
  const double r = std::sin(double(x));
  return float(r);
}
float cos(float x) {
  const double r = std::cos(double(x));
  return float(r);
}
float tan(float x) {
  const double r = std::tan(double(x));
  return float(r);
}
float asin(float x) {
  const double r = std::asin(double(x));
  return float(r);
}
float acos(float x) {
  const double r = std::acos(double(x));
  return float(r);
}
float atan2(float y, float x) {
  const double r = std::atan2(double(y), double(x));
  return float(r);
}
float hypot(float x, float y) {
  const double r = std::hypot(double(x), double(y));
  return float(r);
}
}  // namespace portable

// Each axis turn becomes (axis * sin(half), cos(half)). For d = (0, 90, 0), hy is 45 degrees in
// radians, qy is about (0, 0.707, 0, 0.707), and the product turns +z to +x.
Quat Quat::euler(Vec3 d) {
  // q = qy * qx * qz: z applied first, then x, then y.
  float hx = d.x * kDeg2Rad * 0.5f, hy = d.y * kDeg2Rad * 0.5f, hz = d.z * kDeg2Rad * 0.5f;
  Quat qx{portable::sin(hx), 0, 0, portable::cos(hx)};
  Quat qy{0, portable::sin(hy), 0, portable::cos(hy)};
  Quat qz{0, 0, portable::sin(hz), portable::cos(hz)};
  return qy * qx * qz;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = portable::sin(h);
  return {n.x * s, n.y * s, n.z * s, portable::cos(h)};
}

namespace {
// The three vectors must be orthonormal. In each branch s is four times one component of q, chosen
// to be well away from zero because the others are divided by it. For a half turn about y the
// diagonal is (-1, 1, -1): trace is -1, the m11 branch gives s = 4, and q is (0, 1, 0, 0).
Quat fromBasis(Vec3 right, Vec3 up, Vec3 fwd) {
  // Rotation matrix with columns right, up, forward.
  float m00 = right.x, m01 = up.x, m02 = fwd.x;
  float m10 = right.y, m11 = up.y, m12 = fwd.y;
  float m20 = right.z, m21 = up.z, m22 = fwd.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}
}  // namespace

// Right is up x forward, and the final up is rebuilt as forward x right, so the given up need not
// be perpendicular or of unit length. With forward +z and up +y, r is +x.
Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.lengthSquared() == 0) return identity();
  Vec3 r = cross(up, f);
  // 1e-10 is the square of the length cutoff in normalized(), so a cross product too short to
  // normalize takes this path, as does a zero up.
  if (r.lengthSquared() < 1e-10f) {
    // Looking straight along the up direction: pick any right vector.
    r = cross(Vec3::forward(), f);
    if (r.lengthSquared() < 1e-10f) r = Vec3::right();
  }
  r = r.normalized();
  Vec3 u = cross(f, r);
  return fromBasis(r, u, f);
}

Vec3 Quat::eulerAngles() const {
  // Inverse of q = qy * qx * qz.
  Quat q = normalized();
  // This is minus the y of the rotated forward vector, so a positive x angle looks down.
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  // The threshold is reached about a quarter of a degree from vertical. Past it y and z turn about
  // nearly the same line, and the test also keeps the argument of asin inside [-1, 1].
  if (std::fabs(sinX) >= 0.99999f) {
    // Gimbal lock: all of the yaw goes to y.
    ex = std::copysign(kPi / 2, sinX);
    // Yaw is read from the rotated right vector here, since forward is nearly vertical and has
    // almost no horizontal part left.
    ey = portable::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    ex = portable::asin(sinX);
    ey = portable::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = portable::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {wrapDegrees(ex * kRad2Deg), wrapDegrees(ey * kRad2Deg), wrapDegrees(ez * kRad2Deg)};
}

// The threshold and both formulas must stay equal to those in eulerAngles, or the two would report
// different headings for one rotation.
float Quat::yaw() const {
  // eulerAngles().y, the same arithmetic, without the other two angles.
  Quat q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ey = std::fabs(sinX) >= 0.99999f
                 ? portable::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z))
                 : portable::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
  return wrapDegrees(ey * kRad2Deg);
}

float angle(Quat a, Quat b) {
  // q and -q are the same rotation, hence fabs; min stops rounding from passing acos a value above
  // 1, which gives NaN.
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * portable::acos(d) * kRad2Deg;
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
  float d = dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal inputs would divide by a sine close to zero, and a d rounded above 1 would make
  // acos NaN, so these blend linearly.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float theta = portable::acos(d);
  float s = portable::sin(theta);
  float wa = portable::sin((1 - t) * theta) / s, wb = portable::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quat slerp(Quat a, Quat b, float t) {
  return slerpUnclamped(a, b, clamp01(t));
}

// floor rounds down, so a negative t wraps upward: repeat(-1, 3) is -1 - (-1 * 3) = 2. length must
// not be 0. The clamp absorbs rounding at the ends.
float repeat(float t, float length) {
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// With t = 5 and length = 3, repeat over 6 leaves 5, and 3 - |5 - 3| gives 1, on the way back
// down.
float pingPong(float t, float length) {
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float wrapDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative r plus 360 can round to exactly 360.
  if (r >= 360.0f) r -= 360.0f;
  // Keep tiny negative rounding from reading back as 360.
  if (r > 359.9999f) r = 0.0f;
  return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  Vec3 cx = q * Vec3{s.x, 0, 0}, cy = q * Vec3{0, s.y, 0}, cz = q * Vec3{0, 0, s.z};
  r.m[0][0] = cx.x, r.m[0][1] = cx.y, r.m[0][2] = cx.z, r.m[0][3] = 0;
  r.m[1][0] = cy.x, r.m[1][1] = cy.y, r.m[1][2] = cy.z, r.m[1][3] = 0;
  r.m[2][0] = cz.x, r.m[2][1] = cz.y, r.m[2][2] = cz.z, r.m[2][3] = 0;
  r.m[3][0] = t.x, r.m[3][1] = t.y, r.m[3][2] = t.z, r.m[3][3] = 1;
  return r;
}

Mat4 Mat4::perspective(float fov, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / portable::tan(fov * kDeg2Rad * 0.5f);
  r.m[0][0] = t / aspect;
  r.m[1][1] = t;
  // With m[3][2] this maps z = n to -1 and z = f to 1 after the division by w, which is view z.
  // For n = 1 and f = 3 the entries are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, and z = 3 gives (6
  // - 3) / 3 = 1.
  r.m[2][2] = (f + n) / (f - n);
  r.m[2][3] = 1.0f;
  r.m[3][2] = -2.0f * f * n / (f - n);
  r.m[3][3] = 0.0f;
  return r;
}

Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.m[0][0] = 2.0f / (rt - l);
  r.m[1][1] = 2.0f / (t - b);
  r.m[2][2] = 2.0f / (f - n);
  r.m[3][0] = -(rt + l) / (rt - l);
  r.m[3][1] = -(t + b) / (t - b);
  r.m[3][2] = -(f + n) / (f - n);
  return r;
}

// Column c of the result is this matrix applied to column c of o, so o acts first on a point.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Vec3 Mat4::projectPoint(Vec3 p) const {
  Vec3 r = transformPoint(p);
  float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
  return std::fabs(w) > 1e-12f ? r / w : r;
}

// Fills inv with the adjugate (the transposed cofactors) and divides it by the determinant. The
// view a is flat and column-major: a[i] is m[i / 4][i % 4].
Mat4 Mat4::inverse() const {
  const float* a = data();
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A singular matrix yields the identity. The cutoff is absolute: a uniform scale of 1e-7 has
  // determinant 1e-21 and counts as singular.
  if (std::fabs(det) < 1e-20f) return r;
  float* out = &r.m[0][0];
  for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
  return r;
}

}  // namespace engine
