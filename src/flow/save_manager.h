// SaveManager: the family progress access (current activity and the cash balance).
// The first SaveManager created while none is live becomes Instance; later ones leave it.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class SaveManager : public Behaviour {
    DD_OBJECT(SaveManager, Behaviour)
public:
    SaveManager();
    /// The registered live SaveManager, or null.
    static Ref<SaveManager> Instance();

    int Activity() const;
    void setActivity(int v);
    int Cash() const;
    /// Adds v to the stored balance (a write of v stores v plus the balance).
    void setCash(int v);
    /// Does nothing; the family game manager calls it once at start.
    void Init() {}

private:
    static Ref<SaveManager> instance_;
};

}  // namespace dd
