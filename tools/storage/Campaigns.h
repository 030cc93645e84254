#pragma once
// The storage campaigns of dimroll-storage-campaign, each against the real game binary.
#include <filesystem>
#include <string>

namespace storage {

struct CampaignOptions {
  std::string game;                // the game binary
  std::filesystem::path work;      // a folder of the campaign's own, emptied first
  int count = 1000;                // kills
  double minutes = 10;             // how long two copies race
  unsigned seed = 1;
  bool verbose = false;
};

// Each prints its figures and returns 0 when nothing was lost or damaged.
int KillCampaign(const CampaignOptions& options);
int RaceCampaign(const CampaignOptions& options);
int FaultCampaign(const CampaignOptions& options);

}  // namespace storage
