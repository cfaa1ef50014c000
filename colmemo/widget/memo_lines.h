#pragma once
// The lines of a colored memo, as 8-bit texts without their line breaks.
#include <cstdint>
#include <string>
#include <string_view>

class MemoAdapter;

class TMemoLines {
  public:
    explicit TMemoLines(MemoAdapter& adapter) : adapter_(adapter) {}
    TMemoLines(const TMemoLines&) = delete;
    TMemoLines& operator=(const TMemoLines&) = delete;

    // An empty last line is not counted.
    std::int32_t Count() const;
    // The text of line Index; empty for an Index outside the lines.
    std::string operator[](std::int32_t Index) const;
    void Clear();
    // Appends S as a line of its own, ended by a line break. When the text's last line has no
    // line break, the break goes before S instead.
    void Add(std::string_view S);

  private:
    MemoAdapter& adapter_;
};
