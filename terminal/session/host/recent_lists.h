// IRecentLists: the frame's recent-session and recent-script lists (most recent first) as
// the document fills and reads them; the frame shows them as menu entries. The frame hands
// them to the window's document through IRecentListsHolder.
#pragma once

#include <string>

class IRecentLists {
public:
    virtual void AddRecentSession(const std::u16string& path) = 0;
    virtual void RemoveRecentSession(const std::u16string& path) = 0;
    // Entry `index` from 0; empty out of range.
    virtual std::u16string GetRecentSession(int index) = 0;
    virtual void AddRecentScript(const std::u16string& path) = 0;
    virtual void RemoveRecentScript(const std::u16string& path) = 0;
    virtual std::u16string GetRecentScript(int index) = 0;
    virtual int GetRecentScriptCount() = 0;

protected:
    ~IRecentLists() = default;
};

// Recent lists that hold nothing (a document before its frame gives it the frame's lists).
class NullRecentLists final : public IRecentLists {
public:
    void AddRecentSession(const std::u16string&) override {}
    void RemoveRecentSession(const std::u16string&) override {}
    std::u16string GetRecentSession(int) override { return {}; }
    void AddRecentScript(const std::u16string&) override {}
    void RemoveRecentScript(const std::u16string&) override {}
    std::u16string GetRecentScript(int) override { return {}; }
    int GetRecentScriptCount() override { return 0; }
};

// What holds the frame's recent lists on the window's document: the document adds the
// sessions it opens and the scripts it runs, and runs the entries the user chooses
// (57616-57631, 32880-32889). Called on the window's thread.
class IRecentListsHolder {
public:
    // The frame's lists (null: none).
    virtual void SetRecentLists(IRecentLists* lists) = 0;

protected:
    ~IRecentListsHolder() = default;
};
