#include "framework/output/commit_together.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

#include "framework/platform/platform.h"

namespace checker {
namespace {

// A folder a commit renames into, in the order every run locks them: by identity, so that two
// runs that name one folder differently still take its lock in the same turn and never wait for
// each other in a circle.
struct FolderToLock {
  std::optional<FileIdentity> identity;
  std::string name;
  auto order() const {
    return std::tuple(identity.has_value(), identity ? identity->device : 0,
                      identity ? identity->inode : 0, identity ? std::string() : name);
  }
};

std::vector<std::unique_ptr<Platform::FolderLock>> lock_folders_of(
    std::span<WholeFileWriter* const> writers) {
  std::vector<FolderToLock> folders;
  for (const WholeFileWriter* writer : writers) {
    if (writer->place().empty()) continue;
    const std::string folder = platform().path_beside(writer->place(), ".");
    folders.push_back({platform().identify_file(folder), folder});
  }
  std::sort(folders.begin(), folders.end(),
            [](const FolderToLock& a, const FolderToLock& b) { return a.order() < b.order(); });
  folders.erase(std::unique(folders.begin(), folders.end(),
                            [](const FolderToLock& a, const FolderToLock& b) {
                              return a.order() == b.order();
                            }),
                folders.end());
  std::vector<std::unique_ptr<Platform::FolderLock>> locks;
  for (const FolderToLock& folder : folders) {
    // No lock to be had (a network file system without them): the run goes on without it.
    if (std::unique_ptr<Platform::FolderLock> lock = platform().lock_folder(folder.name)) {
      locks.push_back(std::move(lock));
    }
  }
  return locks;
}

}  // namespace

std::optional<CommitTogetherFailure> commit_together(std::span<WholeFileWriter* const> writers) {
  // Taken only now, so that runs make their files side by side and queue for the renames alone.
  std::vector<std::unique_ptr<Platform::FolderLock>> locks = lock_folders_of(writers);
  platform().hold_end_requests();
  std::optional<CommitTogetherFailure> failure;
  // Every old file kept before the first rename, so that the renames follow each other at once
  // and the window in which a kill outright would part the files is as short as it can be. A
  // file alone is put in place in one step and needs no way back.
  if (writers.size() > 1) {
    for (WholeFileWriter* writer : writers) (void)writer->keep_backup();
  }
  for (std::size_t i = 0; i < writers.size() && !failure; ++i) {
    if (!writers[i]->commit()) {
      failure = CommitTogetherFailure{i, {}};
      for (std::size_t j = i; j-- > 0;) {
        if (!writers[j]->restore()) {
          failure->unrestored.push_back({writers[j]->target(), writers[j]->backup()});
        }
      }
    } else if (i + 1 < writers.size()) {
      platform().test_stop_point("between-renames");
    }
  }
  if (writers.size() == 1) platform().test_stop_point("between-renames");
  for (WholeFileWriter* writer : writers) {
    if (!writer->committed() || !failure) writer->drop_backup();
  }
  platform().release_end_requests();
  while (!locks.empty()) locks.pop_back();  // given back in the reverse order
  return failure;
}

}  // namespace checker
