// The internal calls of the managed Behaviour, Component, GameObject and Object classes (those of
// Object not bound beside the wrapper and destruction code): the native half of what scripts do
// with game objects and their components. One registrar per managed class.
#pragma once

void RegisterInternalCalls_Behaviour();
void RegisterInternalCalls_Component();
void RegisterInternalCalls_GameObject();
void RegisterInternalCalls_Object();
