#!/usr/bin/env python3
"""Tests of the class-size check (scripts/class_sizes.py) on small trees of its own."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import class_sizes  # noqa: E402

# What counts: public member functions, each overload once. What does not: constructors,
# destructors, operators, deleted functions, data members (even of function type or with an
# initialiser that calls something), private and protected members, a macro line without a
# semicolon, and the members of a nested type (counted as their own class).
COUNTING = """
#pragma once
#define WIDGET(x) x
// class Commented { public: void Hidden(); };
class Widget : public Base<int>, private Other {
    DECLARE_MAP()
public:
    Widget();
    explicit Widget(int size) : size_(size) {}
    ~Widget();
    Widget& operator=(const Widget&) = delete;
    bool operator==(const Widget&) const;
    Widget(Widget&&) = delete;
    void Copy() = delete;

    int Size() const { return size_; }
    void Resize(int size);
    void Resize(int rows, int columns);
    virtual bool Draw(const std::u16string& text = u"a;b{") = 0;
    static Widget* Make(std::function<void(int)> done);
    template <typename T> T As() const;
    struct State {
        bool on = false;
        void Reset();
    };
    State Current() const;
    std::function<void(int)> onChange;
    int computed = Compute(1);
    enum class Mode { kA, kB };
protected:
    void Hook();
private:
    void Hidden();
    int size_ = 0;
};
struct Plain {
    int Public();
private:
    int Private();
};
"""


class ClassSizesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)

    def big_class(self, name, operations):
        return f"class {name} {{\npublic:\n" + "".join(
            f"    void Operation{index}();\n" for index in range(operations)) + "};\n"

    def test_counts_public_operations_only(self):
        self.write("lib/widget.h", COUNTING)
        counts = dict(class_sizes.classes_of(os.path.join(self.root, "lib/widget.h")))
        # Size, Resize twice, Draw, Make, As, Current.
        self.assertEqual(counts, {"Widget": 7, "State": 1, "Plain": 1})

    def test_a_new_class_over_the_limit_fails_and_a_known_one_passes(self):
        self.write("lib/small.h", self.big_class("Small", class_sizes.LIMIT))
        self.write("lib/big.h", self.big_class("Big", class_sizes.LIMIT + 1))
        self.write("lib/known.h", self.big_class("Known", class_sizes.LIMIT + 5))
        self.write("lib/tests/double.h", self.big_class("Double", class_sizes.LIMIT + 9))
        self.write(class_sizes.KNOWN_EXCEPTIONS, "# known\nlib/known.h Known  # 45\n")
        over = class_sizes.classes_over_limit(self.root)
        self.assertEqual(over, [("lib/known.h", "Known", class_sizes.LIMIT + 5),
                                ("lib/big.h", "Big", class_sizes.LIMIT + 1)])
        self.assertEqual(class_sizes.check(self.root, over),
                         [f"lib/big.h: Big has {class_sizes.LIMIT + 1} public operations "
                          f"(at most {class_sizes.LIMIT})"])

    def test_a_known_class_no_longer_over_the_limit_must_leave_the_list(self):
        self.write("lib/known.h", self.big_class("Known", class_sizes.LIMIT))
        self.write(class_sizes.KNOWN_EXCEPTIONS, "lib/known.h Known\n")
        over = class_sizes.classes_over_limit(self.root)
        self.assertEqual(over, [])
        self.assertEqual(class_sizes.check(self.root, over),
                         [f"{class_sizes.KNOWN_EXCEPTIONS}: Known (lib/known.h) is no longer over "
                          f"{class_sizes.LIMIT}: take it off the list"])


if __name__ == "__main__":
    unittest.main()
