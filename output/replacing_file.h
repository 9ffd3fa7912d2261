#ifndef OUTPUT_REPLACING_FILE_H
#define OUTPUT_REPLACING_FILE_H

// A picture file is written under a temporary name beside the file the user chose and
// renamed over it only when it is complete: a cancelled or failed export leaves whatever
// stood under the chosen name exactly as it was, and no temporary file behind.

#include <string>

class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();  // removes the temporary file unless it was committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file (empty, ours alone) in the target's folder; false when
    // that folder cannot take a new file (missing, read-only, full).
    bool create();
    const std::string& temporary_path() const { return temporary_; }
    // Renames the temporary file over the target; false (and the temporary file removed)
    // when that fails.
    bool commit();
    // Removes the temporary file now.
    void discard();

private:
    std::string target_;
    std::string temporary_;
};

#endif
