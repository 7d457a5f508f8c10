BUILD_DIR ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: run test build deps install package clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/vornbook

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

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
	rm -rf $(BUILD_DIR)
