#pragma once
// A responder (the answer to message boxes and other modal windows that tests
// give instead of a person) installed for as long as an object lives: the one
// installed before comes back when it goes.
//
//   sorvik::test::ScopedResponder boxes(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
//   sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;   // a fixture's member
//   boxes_.Install(win32ui::SetMessageBoxResponder, [](const win32ui::MessageBoxEvent& e) { return IDNO; });
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace sorvik::test {

template <class Responder>
class ScopedResponder {
public:
    // The installing call of the responder: returns the previous one.
    using Setter = Responder (*)(Responder);

    ScopedResponder() = default;
    ScopedResponder(Setter set, std::type_identity_t<Responder> answer) { Install(set, std::move(answer)); }
    ~ScopedResponder() { Restore(); }
    ScopedResponder(const ScopedResponder&) = delete;
    ScopedResponder& operator=(const ScopedResponder&) = delete;

    // Installs `answer`; a second call replaces it and still restores the one
    // from before the first.
    void Install(Setter set, std::type_identity_t<Responder> answer) {
        if (set_) {
            set_(std::move(answer));
            return;
        }
        set_ = set;
        previous_ = set_(std::move(answer));
    }
    // Puts the previous responder back now.
    void Restore() {
        if (!set_) return;
        Setter set = set_;
        set_ = nullptr;
        set(std::move(previous_));
        previous_ = Responder();
    }

private:
    Setter set_ = nullptr;
    Responder previous_{};
};

template <class R, class A>
ScopedResponder(R (*)(R), A) -> ScopedResponder<R>;

// A responder that answers every box with `answer`, keeping the boxes' texts
// in `texts` when it is given.
inline auto Answer(int answer, std::vector<std::string>* texts = nullptr) {
    return [answer, texts](const auto& box) {
        if (texts) texts->push_back(box.text);
        return answer;
    };
}

// A responder that presses each box's default button, keeping the texts.
inline auto AnswerDefault(std::vector<std::string>* texts = nullptr) {
    return [texts](const auto& box) {
        if (texts) texts->push_back(box.text);
        return box.defaultAnswer;
    };
}

} // namespace sorvik::test
