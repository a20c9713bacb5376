// The input manager, reduced to the quit request the shell reads after every frame.
#pragma once

class InputManager {
public:
    bool GetShouldQuit() const { return m_ShouldQuit; }
    void SetShouldQuit(bool quit) { m_ShouldQuit = quit; }

private:
    bool m_ShouldQuit = false;
};

InputManager& GetInputManager();
