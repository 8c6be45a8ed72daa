#pragma once
#include <functional>
#include <memory>
#include <vector>

// Forgets every process-wide single object, as a new process would start without them.
// Only the scenario runner's "start" and tests call this.
void ResetAllSingletons();
void RegisterSingletonReset(std::function<void()> p_fnReset);

// Holder of a process-wide single object of type T, created with T's parameterless
// constructor on the first use of Instance() and kept for the rest of the run.
template <class T>
class Singleton {
public:
    static T* Instance() {
        if (!ms_Instance) {
            ms_Instance = std::make_unique<T>();
            RegisterSingletonReset([]() { ms_Instance.reset(); });
        }
        return ms_Instance.get();
    }
    static bool Exists() { return ms_Instance != nullptr; }

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> ms_Instance;
};
