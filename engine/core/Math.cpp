/*
 * Implements the rotation and 4x4 matrix arithmetic. Quaternions are stored as x, y, z, w, and
 * matrices act on column vectors with the translation in column 3, so in any product the
 * right-hand factor applies first. Euler, TRS and eulerAngles depend on that shared order. Rotate,
 * Slerp and the vector product expect unit quaternions; Angle and eulerAngles normalise their
 * input themselves.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

// A quaternion holds half the angle: 90 degrees about the y axis gives (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float half = degrees * Mathf::DEG2RAD * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Turns about z first, then x, then y. eulerAngles undoes exactly this order, so the two must
// change together.
Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

// The conjugate over the squared length, which also inverts quaternions that are not of unit
// length. A zero quaternion has no inverse and gives the identity.
Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n <= 0.0f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(Dot(*this, *this));
    if (n <= Mathf::EPSILON) return identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float cosTheta = Dot(a, b);
    // q and -q are the same rotation; flipping one sign makes the blend take the shorter way
    // round.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Below about 1.8 degrees between the two, sinTheta nears zero and the divisions below lose
    // precision, so a straight blend, normalised again, stands in.
    if (cosTheta > 0.9995f) {
        Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return q.normalized();
    }
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    // The weights keep unit length: at theta = 90 degrees and t = 0.5 both are 0.707.
    float wa = std::sin((1 - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos
    // out of its domain. Rotations less than about 0.16 degrees apart report 0.
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::RAD2DEG;
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Holds for unit quaternions only. For 90 degrees about y and v = (0, 0, 1): t = (1.414, 0, 0), t
// * w = (1, 0, 0), the last cross product is (0, 0, -1), and the sum is (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

// Reads the angles back from the rotation matrix, each in [0, 360). Many triples describe one
// rotation, so the result may differ from what Euler was given: (120, 0, 0) comes back as (60,
// 180, 180).
Vector3 Quaternion::eulerAngles() const {
    Matrix4 r = Matrix4::Rotate(normalized());
    auto wrap = [](float deg) {
        float d = std::fmod(deg, 360.0f);
        if (d < 0) d += 360.0f;
        // Keeps a tiny negative angle, such as -0.00001, from showing up as almost 360.
        if (d >= 360.0f - 1e-4f) d = 0.0f;
        return d;
    };
    // Element (1, 2) is -sin(x) in Euler's order; the clamp keeps rounding from making asin return
    // NaN.
    float sx = Mathf::Clamp(-r.Get(1, 2), -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r.Get(0, 2), r.Get(2, 2));
        ez = std::atan2(r.Get(1, 0), r.Get(1, 1));
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line and cannot be told
        // apart. All of the turn goes to y: Euler(90, 30, 10) reads back as (90, 20, 0).
        ey = std::atan2(-r.Get(2, 0), r.Get(0, 0));
        ez = 0.0f;
    }
    return {wrap(ex * Mathf::RAD2DEG), wrap(ey * Mathf::RAD2DEG), wrap(ez * Mathf::RAD2DEG)};
}

Matrix4 Matrix4::Translate(Vector3 t) {
    Matrix4 r;
    r.Set(0, 3, t.x);
    r.Set(1, 3, t.y);
    r.Set(2, 3, t.z);
    return r;
}

Matrix4 Matrix4::Scale(Vector3 s) {
    Matrix4 r;
    r.Set(0, 0, s.x);
    r.Set(1, 1, s.y);
    r.Set(2, 2, s.z);
    return r;
}

Matrix4 Matrix4::Rotate(Quaternion q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4 r;
    r.Set(0, 0, 1 - 2 * (yy + zz));
    r.Set(0, 1, 2 * (xy - wz));
    r.Set(0, 2, 2 * (xz + wy));
    r.Set(1, 0, 2 * (xy + wz));
    r.Set(1, 1, 1 - 2 * (xx + zz));
    r.Set(1, 2, 2 * (yz - wx));
    r.Set(2, 0, 2 * (xz - wy));
    r.Set(2, 1, 2 * (yz + wx));
    r.Set(2, 2, 1 - 2 * (xx + yy));
    return r;
}

// Scale, then rotation, then translation: with scale 2, 90 degrees about y and offset (5, 0, 0),
// the point (1, 0, 0) goes to (2, 0, 0), (0, 0, -2) and finally (5, 0, -2).
Matrix4 Matrix4::TRS(Vector3 t, Quaternion r, Vector3 s) { return Translate(t) * Rotate(r) * Scale(s); }

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += Get(row, k) * o.Get(k, col);
            r.Set(row, col, sum);
        }
    }
    return r;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    float x = Get(0, 0) * p.x + Get(0, 1) * p.y + Get(0, 2) * p.z + Get(0, 3);
    float y = Get(1, 0) * p.x + Get(1, 1) * p.y + Get(1, 2) * p.z + Get(1, 3);
    float z = Get(2, 0) * p.x + Get(2, 1) * p.y + Get(2, 2) * p.z + Get(2, 3);
    float w = Get(3, 0) * p.x + Get(3, 1) * p.y + Get(3, 2) * p.z + Get(3, 3);
    // Affine matrices give w = 1 and skip the division; only projections need it. A point with w =
    // 0 is returned undivided.
    if (w != 0.0f && w != 1.0f) return {x / w, y / w, z / w};
    return {x, y, z};
}

// For directions and offsets: translation and the perspective divide are left out.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {Get(0, 0) * v.x + Get(0, 1) * v.y + Get(0, 2) * v.z, Get(1, 0) * v.x + Get(1, 1) * v.y + Get(1, 2) * v.z,
            Get(2, 0) * v.x + Get(2, 1) * v.y + Get(2, 2) * v.z};
}

Matrix4 Matrix4::inverse() const {
    // Cofactor expansion over a flat row-major copy.
    float a[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) a[r * 4 + c] = Get(r, c);
    float inv[16];
    // `inv` receives the cofactors already transposed, so dividing by the determinant is all that
    // remains. For Scale(2, 2, 2), inv[0] is 4 and the determinant 8, giving 0.5.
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
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Row 0 of the input times column 0 of `inv`, reusing the cofactors.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A singular matrix yields the identity, which the caller cannot tell from a real inverse.
    if (std::fabs(det) < 1e-12f) return identity();
    Matrix4 r;
    for (int i = 0; i < 16; ++i) r.Set(i / 4, i % 4, inv[i] / det);
    return r;
}

} // namespace engine
