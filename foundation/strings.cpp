// The one place where both string classes are instantiated from their implementation.
#include "foundation/strings.h"

#include "foundation/string_lifecycle_impl.h"
#include "foundation/string_operations_impl.h"

template class YStringT<char16_t>;
template class YStringT<char>;
