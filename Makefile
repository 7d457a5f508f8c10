BUILD_DIR ?= build
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# Seconds each fuzz target runs: `make fuzz` and the short run of `make test`.
FUZZ_SECONDS ?= 300
TEST_FUZZ_SECONDS ?= 20

.PHONY: run test build deps install package clean fuzz fuzz-build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/vornbook

test: build fuzz-build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300
	@scripts/run-fuzzers $(FUZZ_DIR) $(TEST_FUZZ_SECONDS)

# The core and its fuzz targets under clang with libFuzzer, ASan and UBSan.
fuzz-build: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVORN_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz: fuzz-build
	@scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

# PREFIX (default /usr/local) and DESTDIR as usual: make install DESTDIR=/tmp/stage PREFIX=/usr
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# Writes vornbook_<version>_<arch>.deb into the build folder.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# A ledger that an older build kept in the build folder would go with it, so cleaning
# refuses while the folder holds one.
clean:
	@kept=$$(find $(BUILD_DIR) -maxdepth 1 \( -iname '*.dat' -o -iname 'vorn_e.ini' \
	  -o -iname 'vorn.ini' \) 2>/dev/null); \
	if [ -n "$$kept" ]; then \
	  echo "$(BUILD_DIR) holds files of a ledger:" $$kept >&2; \
	  echo "move them (and their detail folders) to ~/.local/share/vornbook first" >&2; \
	  exit 1; \
	fi
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
