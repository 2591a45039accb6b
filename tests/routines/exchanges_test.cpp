// Unit tests of the numbered exchange routines: each operand ends up with
// the other's bits (signed zeros, NaN payloads, infinities and subnormals
// included), exchanging an operand with itself changes nothing, and the
// neighbours of the operands in an array are left alone.
#include <korvel/legacy/points.h>
#include <korvel/routines/exchanges.h>

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Runs each exchange routine on small local arrays or variables and checks what both operands hold
// afterwards. In the array cases the operands sit between filler elements, so a write outside them
// shows up as a changed neighbour. Awkward values go through Bits before comparison, while
// ordinary numbers are compared directly. Within a test the steps build on each other: the
// self-exchange works on what the earlier exchange left behind.
PIN(void (*)(unsigned char*, unsigned char*), &SwapBytes);
PIN(void (*)(double*, double*), &SwapDouble);
PIN(void (*)(XY*, XY*), &SwapXY);
PIN(void (*)(XYZ*, XYZ*), &SwapXYZ);
PIN(void (*)(XYZW*, XYZW*), &SwapXYZW);

// Comparing doubles with == would not do here: -0.0 equals 0.0, and a NaN differs even from
// itself. Copying the bytes into an integer avoids both, and memcpy does it without breaking the
// aliasing rules.
std::uint64_t Bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

double FromBits(std::uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

// Awkward doubles whose bits a careless copy could change: -0, a quiet NaN
// with a payload and its sign bit set, an infinity, a subnormal.
const double kNegZero = -0.0;
const double kNaN = FromBits(0xfff8000000012345ull);
const double kInf = std::numeric_limits<double>::infinity();
// The bit pattern 3 is three times the smallest subnormal, so flushing it to zero would be
// noticed.
const double kSubnormal = FromBits(0x0000000000000003ull);

TEST(SwapBytes, ExchangesAndLeavesTheNeighbours) {
    unsigned char bytes[5] = {0x11, 0x00, 0x22, 0xff, 0x33};
    SwapBytes(&bytes[1], &bytes[3]);
    const unsigned char expected[5] = {0x11, 0xff, 0x22, 0x00, 0x33};
    EXPECT_EQ(0, std::memcmp(expected, bytes, sizeof bytes));
    // Both pointers name the 0x22 byte; an exchange done by XOR in place would clear it to 0.
    SwapBytes(&bytes[2], &bytes[2]);
    EXPECT_EQ(0, std::memcmp(expected, bytes, sizeof bytes));
}

TEST(SwapDouble, ExchangesTheBits) {
    double values[4] = {1.5, kNegZero, kNaN, -7.25};
    SwapDouble(&values[1], &values[2]);
    EXPECT_EQ(Bits(1.5), Bits(values[0]));
    EXPECT_EQ(Bits(kNaN), Bits(values[1]));
    EXPECT_EQ(Bits(kNegZero), Bits(values[2]));
    EXPECT_EQ(Bits(-7.25), Bits(values[3]));
    double a = kInf, b = kSubnormal;
    SwapDouble(&a, &b);
    EXPECT_EQ(Bits(kSubnormal), Bits(a));
    EXPECT_EQ(Bits(kInf), Bits(b));
    // By now a holds the subnormal, so that is the value that must survive.
    SwapDouble(&a, &a);
    EXPECT_EQ(Bits(kSubnormal), Bits(a));
}

TEST(SwapXY, ExchangesTheRecords) {
    XY pts[4] = {{9, 9}, {1, kNegZero}, {kNaN, 4}, {8, 8}};
    SwapXY(&pts[1], &pts[2]);
    EXPECT_EQ(Bits(kNaN), Bits(pts[1].x));
    EXPECT_EQ(Bits(4.0), Bits(pts[1].y));
    EXPECT_EQ(Bits(1.0), Bits(pts[2].x));
    EXPECT_EQ(Bits(kNegZero), Bits(pts[2].y));
    // These are the last component before the operands and the first one after them.
    EXPECT_EQ(9.0, pts[0].y);
    EXPECT_EQ(8.0, pts[3].x);
    SwapXY(&pts[2], &pts[2]);
    EXPECT_EQ(1.0, pts[2].x);
    EXPECT_EQ(Bits(kNegZero), Bits(pts[2].y));
}

TEST(SwapXYZ, ExchangesTheRecords) {
    // Six different values, so a component landing in the wrong field cannot go unnoticed.
    XYZ a(1, 2, 3), b(4, 5, 6);
    SwapXYZ(&a, &b);
    EXPECT_EQ(4.0, a.x);
    EXPECT_EQ(5.0, a.y);
    EXPECT_EQ(6.0, a.z);
    EXPECT_EQ(1.0, b.x);
    EXPECT_EQ(2.0, b.y);
    EXPECT_EQ(3.0, b.z);

    XYZ pts[4] = {{9, 9, 9}, {kNegZero, kInf, kSubnormal}, {kNaN, -1, 0}, {8, 8, 8}};
    // Here the later element is passed first.
    SwapXYZ(&pts[2], &pts[1]);
    EXPECT_EQ(Bits(kNaN), Bits(pts[1].x));
    EXPECT_EQ(Bits(-1.0), Bits(pts[1].y));
    // Bits also rejects -0, which a plain comparison with 0.0 would accept.
    EXPECT_EQ(Bits(0.0), Bits(pts[1].z));
    EXPECT_EQ(Bits(kNegZero), Bits(pts[2].x));
    EXPECT_EQ(Bits(kInf), Bits(pts[2].y));
    EXPECT_EQ(Bits(kSubnormal), Bits(pts[2].z));
    EXPECT_EQ(9.0, pts[0].z);
    EXPECT_EQ(8.0, pts[3].x);
    SwapXYZ(&pts[3], &pts[3]);
    EXPECT_EQ(8.0, pts[3].x);
    EXPECT_EQ(8.0, pts[3].y);
    EXPECT_EQ(8.0, pts[3].z);
}

TEST(SwapXYZW, ExchangesTheRecordsWithTheirW) {
    XYZW pts[4] = {{9, 9, 9, 9}, {1, 2, 3, kNegZero}, {5, 6, 7, kNaN}, {8, 8, 8, 8}};
    SwapXYZW(&pts[1], &pts[2]);
    EXPECT_EQ(5.0, pts[1].x);
    EXPECT_EQ(6.0, pts[1].y);
    EXPECT_EQ(7.0, pts[1].z);
    EXPECT_EQ(Bits(kNaN), Bits(pts[1].w));
    EXPECT_EQ(1.0, pts[2].x);
    EXPECT_EQ(2.0, pts[2].y);
    EXPECT_EQ(3.0, pts[2].z);
    EXPECT_EQ(Bits(kNegZero), Bits(pts[2].w));
    EXPECT_EQ(9.0, pts[0].w);
    EXPECT_EQ(8.0, pts[3].x);
    // After the first exchange pts[1] has the NaN in w, so the self-exchange must keep its payload
    // too.
    SwapXYZW(&pts[1], &pts[1]);
    EXPECT_EQ(5.0, pts[1].x);
    EXPECT_EQ(Bits(kNaN), Bits(pts[1].w));
}

} // namespace
