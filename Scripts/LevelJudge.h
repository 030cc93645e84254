#pragma once
// Judging a draft: whether the level can be played at all, and if so whether and how it can be
// solved. The work is done a slice at a time, so the editor can spread it over frames and keep
// each frame short. The judging itself (the level check, the solver) is the scene's business.
#include <cstddef>
#include <string>
#include <vector>

#include "Scripts/LevelDraft.h"

struct LevelVerdict {
  enum class Kind {
    Judging,   // not yet known
    Solvable,  // `moves` actions reach the finish, and the level needs `needs`
    NoWay,     // no sequence of actions reaches the finish
    Invalid,   // the level can't be played: `problem` says why
    TooBig,    // the search stopped at its bound before it knew
  };
  Kind kind = Kind::Judging;
  int moves = -1;
  std::vector<std::string> needs;     // kinds of play it can't do without, in the solver's words
  std::vector<std::string> solution;  // the fewest actions, in the solver's words
  std::string problem;
  std::size_t states = 0;  // positions the search met
  bool complete = false;   // the ideas it needs are known too: nothing is left to judge
};

class LevelJudge {
 public:
  virtual ~LevelJudge() = default;
  // Starts judging `draft` afresh; the work under way, if any, is dropped.
  virtual void Begin(const LevelDraft& draft) = 0;
  // Works on for about `seconds` at most; true once the verdict is in.
  virtual bool Work(double seconds) = 0;
  virtual const LevelVerdict& verdict() const = 0;
};

// The line the editor shows for a verdict, and the smaller one under it.
std::string VerdictTitle(const LevelVerdict& verdict);
std::string VerdictDetail(const LevelVerdict& verdict);
// The verdict in one word for tools: "judging" until it is complete, then "solvable",
// "unsolvable", "invalid" or "toobig".
const char* VerdictWord(const LevelVerdict& verdict);
