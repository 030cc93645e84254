#include "platform/backends/web/WebSaveOwner.h"

#include <emscripten.h>

namespace {

// Starts the claim of `folder`'s saves; its state lives in Module.dimrollClaims[folder]:
// owner 0 undecided, 1 this tab, 2 another tab; changed: another tab saved since the last look.
EM_JS(void, dimroll_claim_start, (const char* folderName), {
  var folder = UTF8ToString(folderName);
  var claim = {owner : 0, changed : false};
  Module.dimrollClaims = Module.dimrollClaims || {};
  Module.dimrollClaims[folder] = claim;
  window.addEventListener("storage", function(e) {
    if (e.key === null || e.key.indexOf(folder + "/") === 0) claim.changed = true;
  });
  var name = "dimroll-save:" + folder;
  var hold = function() {
    claim.owner = 1;
    return new Promise(function() {});  // held for the life of the page
  };
  if (navigator.locks && navigator.locks.request) {
    navigator.locks
        .request(name, {ifAvailable : true}, function(lock) {
          if (lock) return hold();
          claim.owner = 2;
          navigator.locks.request(name, hold);  // granted once the owner's page is gone
          return null;
        })
        .catch(function() { claim.owner = 1; });
    return;
  }
  if (typeof BroadcastChannel === "undefined") {
    claim.owner = 1;  // nothing to agree over: as before tabs knew of each other
    return;
  }
  var channel = new BroadcastChannel(name);
  var id = Math.random();
  var answered = false;
  var heard = Date.now();
  var asking = false;
  var ask = function() {
    if (asking) return;
    asking = true;
    answered = false;
    channel.postMessage({type : "who"});
    setTimeout(function() {
      asking = false;
      if (answered) return;
      claim.owner = 1;
      channel.postMessage({type : "mine", id : id});
    }, 300);
  };
  channel.onmessage = function(e) {
    var m = e.data || {};
    if (m.type === "who" && claim.owner === 1) {
      channel.postMessage({type : "mine", id : id});
    } else if (m.type === "mine") {
      // Two owners at once (two tabs asked together): the lower number keeps the save.
      if (claim.owner === 1 && m.id > id) {
        channel.postMessage({type : "mine", id : id});
        return;
      }
      answered = true;
      heard = Date.now();
      claim.owner = 2;
    } else if (m.type === "gone" && claim.owner === 2) {
      setTimeout(ask, Math.random() * 200);
    }
  };
  // The owner says so every second; a tab that stops hearing it (the owner closed without a
  // word, or was killed) asks again.
  setInterval(function() {
    if (claim.owner === 1) channel.postMessage({type : "mine", id : id});
    else if (claim.owner === 2 && Date.now() - heard > 3000) ask();
  }, 1000);
  window.addEventListener("pagehide", function() {
    if (claim.owner === 1) channel.postMessage({type : "gone"});
  });
  ask();
});

EM_JS(int, dimroll_claim_owner, (const char* folderName), {
  var claim = Module.dimrollClaims && Module.dimrollClaims[UTF8ToString(folderName)];
  return claim ? claim.owner : 1;
});

EM_JS(int, dimroll_claim_changed, (const char* folderName), {
  var claim = Module.dimrollClaims && Module.dimrollClaims[UTF8ToString(folderName)];
  if (!claim || !claim.changed) return 0;
  claim.changed = false;
  return 1;
});

class WebClaim final : public platform::FolderClaim {
 public:
  explicit WebClaim(std::string folder) : folder_(std::move(folder)) { dimroll_claim_start(folder_.c_str()); }
  platform::FolderOwner Owner() override {
    switch (dimroll_claim_owner(folder_.c_str())) {
      case 1: return platform::FolderOwner::Us;
      case 2: return platform::FolderOwner::Elsewhere;
      default: return platform::FolderOwner::Undecided;
    }
  }
  bool ChangedElsewhere() override { return dimroll_claim_changed(folder_.c_str()) == 1; }

 private:
  std::string folder_;
};

}  // namespace

namespace platform::web {

std::unique_ptr<FolderClaim> ClaimSaves(const std::string& folder) { return std::make_unique<WebClaim>(folder); }

}  // namespace platform::web
