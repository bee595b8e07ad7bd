#pragma once

// The root of the framework's objects that travel as hints: a document hands one to its views
// with UpdateAllViews, and each view tells the kind by the hint number it came with.
class CObject {
public:
    virtual ~CObject() = default;
};
