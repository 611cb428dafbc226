/*
 * Supplies plain value types and the geometry on them: points and sizes combine into rectangles,
 * and affine transforms map points and chain with each other. A drawing state pairs such a
 * transform with opacity and tint. Default values are neutral: zero geometry, opaque white and the
 * identity transform. Equality compares floats exactly, so results of different arithmetic may
 * differ by rounding.
 */
#pragma once
// Basic value types of the engine: points, sizes, rectangles, colours and 2D affine transforms.
// Design coordinates: origin bottom-left, y up.
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::hypot(x, y); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    // Edges count as inside, so a point on the border shared by two adjacent rectangles is in
    // both. A negative width or height contains nothing.
    constexpr bool contains(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching is enough: x spans 0..10 and 10..15 overlap, because 10 < 10 is false.
    constexpr bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Column form: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // Brace lists fill these by position, so reordering them would silently change translation(),
    // operator* and inverted().
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // (this * o)(p) = this(o(p))
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // Order matters: translation(10, 0) times a scale of 2 sends (1, 0) to (12, 0); swapped,
        // it gives (22, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    AffineTransform inverted() const {
        float det = a * d - b * c;
        // A singular transform yields all zeros, which maps every point to the origin; callers get
        // no other signal. Only an exact zero is caught, so a tiny determinant gives huge factors.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float inv = 1.0f / det;
        // The offset is undone through the inverse matrix: scale 2 with tx 10 becomes scale 0.5
        // with tx -5, taking 12 back to 1.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

// What a node inherits from its ancestors when it is drawn.
struct DrawState {
    AffineTransform world;   // node space -> design space
    uint8_t opacity = 255;   // displayed opacity, cascade applied
    Color3B color;           // displayed tint, cascade applied
};

}  // namespace eng
