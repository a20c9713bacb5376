// Bits of a game object's supported-message mask that choose a physics actor's contact group:
// a script handles "OnCollisionStay"; one handles "OnCollisionEnter" or "OnCollisionExit".
#pragma once

enum { kCollisionStayMessageBit = 1, kCollisionEnterExitMessageBit = 2 };
