// Which request codes the session answers at once and which complete later.
#include "terminal/scripting/script_request.h"

bool IsImmediateRequest(int code) {
    return (code >= 2 && code <= 8) || (code >= 10 && code <= 17) || (code >= 20 && code <= 37) ||
           (code >= 40 && code <= 42) || (code >= 44 && code <= 54) || (code >= 62 && code <= 64) ||
           (code >= 67 && code <= 72);
}

bool IsBlockingRequest(int code) {
    return code == 9 || code == 18 || code == 19 || code == 38 || code == 39 || code == 43 ||
           (code >= 55 && code <= 61) || code == 65 || code == 66 || code == 73;
}
