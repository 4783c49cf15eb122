#pragma once

// Shows the wait cursor for the lifetime of the object; nests.
class TOwnWaitCursor
{
public:
    TOwnWaitCursor();
    ~TOwnWaitCursor();
    TOwnWaitCursor(const TOwnWaitCursor&) = delete;
    TOwnWaitCursor& operator=(const TOwnWaitCursor&) = delete;
};
