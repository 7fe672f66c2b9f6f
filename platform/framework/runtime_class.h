// Runtime classes: a class that the framework creates by itself (a document, a frame, a
// view named to a document template) is given as a RuntimeClass, which names it and makes
// a new object of it.
#pragma once

#include <typeinfo>

namespace platform {

class CmdTarget;

struct RuntimeClass {
    const char* className;
    CmdTarget* (*createObject)();

    template <class T>
    static const RuntimeClass* Of() {
        static const RuntimeClass runtimeClass{typeid(T).name(),
                                               []() -> CmdTarget* { return new T; }};
        return &runtimeClass;
    }
};

}  // namespace platform
