// A behaviour class for the update-list tests: it joins the three frame lists
// under its own execution order, records every pass call and lets a test act
// inside its calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

/// Class ID of the recording behaviour; not used by the program.
enum { kRecordingBehaviourClassID = 16 };

class RecordingBehaviour : public Behaviour {
public:
    explicit RecordingBehaviour(MemoryLabel label)
        : Behaviour(label),
          updateNode(this),
          fixedUpdateNode(this),
          lateUpdateNode(this)
    {
    }
    int GetClassID() const override { return kRecordingBehaviourClassID; }

    void Update() override { Record("Update"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void AddToManager() override
    {
        ++addCount;
        GetBehaviourManager().AddBehaviour(updateNode, executionOrder);
        GetFixedBehaviourManager().AddBehaviour(fixedUpdateNode, executionOrder);
        GetLateBehaviourManager().AddBehaviour(lateUpdateNode, executionOrder);
    }
    void RemoveFromManager() override
    {
        ++removeCount;
        updateNode.RemoveFromList();
        fixedUpdateNode.RemoveFromList();
        lateUpdateNode.RemoveFromList();
    }

    /// Every pass call of every recording behaviour: "<label> <operation>".
    static std::vector<std::string>& Calls();

    std::string label;
    int executionOrder = 0;
    int addCount = 0;
    int removeCount = 0;
    std::function<void(RecordingBehaviour& self, const char* operation)> onCall;
    BehaviourListNode updateNode;
    BehaviourListNode fixedUpdateNode;
    BehaviourListNode lateUpdateNode;

private:
    void Record(const char* operation)
    {
        Calls().push_back(label + " " + operation);
        if (onCall)
            onCall(*this, operation);
    }
};

/// The game-object fixture plus the recording behaviour class and the four
/// managers.
class BehaviourTest : public GameObjectTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A recording behaviour attached to the game object (and woken by the
    /// attachment).
    RecordingBehaviour* AddBehaviour(GameObject& gameObject, const std::string& label, int executionOrder = 0);
};
