// Click-handler replacement: the story re-arms a button by dropping every handler added to
// it at run time (the ones authored on the button stay) and adding exactly one.
// Depends on dd_core, dd_ui.
#pragma once
#include <functional>

#include "platform/ui/selectable.h"

namespace dd {

/// Makes fn the only run-time click handler of button; authored entries keep running first.
void replaceClickHandler(Button& button, std::function<void()> fn);

/// A handler that calls op on target while target lives (a destroyed target is skipped).
template <class T>
std::function<void()> boundHandler(T& target, void (T::*op)()) {
    return [ref = Ref<T>(target), op] {
        if (T* t = ref.get()) (t->*op)();
    };
}

}  // namespace dd
