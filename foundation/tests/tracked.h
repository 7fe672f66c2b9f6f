// A test value that counts its live instances, so that tests can check that containers and
// owners construct and destroy their elements in balance.
#pragma once

struct Tracked {
    static inline int live = 0;

    Tracked() { ++live; }
    explicit Tracked(int v) : value(v) { ++live; }
    Tracked(const Tracked& other) : value(other.value) { ++live; }
    Tracked& operator=(const Tracked& other) = default;
    ~Tracked() { --live; }

    bool operator==(const Tracked& other) const { return value == other.value; }

    int value = 0;
};
