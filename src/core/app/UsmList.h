#pragma once
// The meters of the site in display order. The list owns them; the pointers it hands out
// are views that stay valid until the meter is taken out.
#include <memory>
#include <vector>

class CUSM;

class CUsmList
{
public:
    CUsmList();
    ~CUsmList();
    CUsmList(const CUsmList&) = delete;
    CUsmList& operator=(const CUsmList&) = delete;

    CUSM* Append(std::unique_ptr<CUSM> meter);
    // Takes the meter out of the list and hands it over; null when it is not in the list.
    std::unique_ptr<CUSM> Take(const CUSM* meter);
    // Moves the meter at from to the index to of the list without it (clamped).
    void Move(int from, int to);
    void Clear();

    const std::vector<CUSM*>& View() const { return m_view; }
    bool IsEmpty() const { return m_view.empty(); }
    std::size_t Size() const { return m_view.size(); }
    CUSM* At(std::size_t index) const { return m_view[index]; }

private:
    std::vector<std::unique_ptr<CUSM>> m_meters;
    std::vector<CUSM*> m_view;
};
