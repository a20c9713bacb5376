// The root of the stand-in platform objects, so that containers of any object can ask an
// element whether it is of a given kind (dynamic_cast) as the platform's protocols do.
#pragma once

class NSObject {
public:
    virtual ~NSObject() {}
};
