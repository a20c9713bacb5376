// The autoresizing mask of a view that keeps its superview's size.
#pragma once

#include "Platform/UIKit/UIView.h"

constexpr unsigned kAutoresizingFlexibleSize = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
