# The README's two commands, make run and make test, and a few helpers.
# Each installs the Debian packages it needs when they are missing.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
THREAD_DIR ?= build-thread
JOBS ?= 2

PACKAGES = cmake g++ make python3 qt6-base-dev libgtest-dev libbenchmark-dev libcli11-dev libssl-dev openssl time fonts-liberation
# The manual pages and the icon's bitmaps are made at build time.
PACKAGES += help2man pandoc librsvg2-bin
# A virtual X server and the tools that find and photograph the window.
SCREENSHOT_PACKAGES = xvfb x11-utils imagemagick xdotool
SUDO = $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps screenshot-deps configure build run test test-release test-sanitize test-thread bench screenshot tables clean

all: build

# Installs those of the Debian packages named in $(1) that are missing.
define install_missing
	@missing=""; \
	for package in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$package 2>/dev/null | grep -q '^install ok installed$$' \
	    || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

screenshot-deps:
	$(call install_missing,$(SCREENSHOT_PACKAGES))

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

$(SANITIZE_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_BENCHMARKS=OFF

$(THREAD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(THREAD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE_THREAD=ON \
	  -DQUORVANE_BUILD_BENCHMARKS=OFF -DQUORVANE_BUILD_PACKAGING=OFF

configure: $(BUILD_DIR)/CMakeCache.txt

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/quorvane

test-release: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps $(SANITIZE_DIR)/CMakeCache.txt
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# The suites whose file operations read and write on two threads, under
# ThreadSanitizer.
THREAD_SUITES = fileproc faults
test-thread: deps $(THREAD_DIR)/CMakeCache.txt
	cmake --build $(THREAD_DIR) -j $(JOBS) --target $(THREAD_SUITES:%=quorvane_%_tests)
	for suite in $(THREAD_SUITES); do ./$(THREAD_DIR)/tests/quorvane_$${suite}_tests || exit 1; done

test: test-release test-sanitize test-thread

bench: build
	./$(BUILD_DIR)/bench/quorvane_bench_ciphers
	python3 bench/end_to_end.py $(BUILD_DIR)/bench/quorvane_file_operation --memory

# The window on a virtual X server, photographed into docs/window.png.
screenshot: build screenshot-deps
	tools/window_screenshot.sh ./$(BUILD_DIR)/quorvane docs/window.png

tables:
	python3 tools/generate_tables.py

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(THREAD_DIR)

# Fuzzing and the soak run take minutes, so make test runs neither.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = decrypt round_trip naming command_line
FUZZ_PACKAGES = clang-14 libclang-rt-14-dev
SOAK_SECONDS ?= 600

.PHONY: fuzz fuzz-deps soak

fuzz-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(FUZZ_PACKAGES)"

$(FUZZ_DIR)/CMakeCache.txt: | fuzz-deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUORVANE_BUILD_FUZZERS=ON -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCHMARKS=OFF

# Each fuzzer runs FUZZ_SECONDS, one after another, from the committed corpus;
# what it learns stays in $(FUZZ_DIR)/corpus, an input that fails in
# $(FUZZ_DIR)/artifacts.
fuzz: fuzz-deps $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS:%=%_fuzzer)
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$target $(FUZZ_DIR)/artifacts; \
	  dictionary=""; [ -f fuzz/$$target.dict ] && dictionary="-dict=fuzz/$$target.dict"; \
	  echo "== $$target, $(FUZZ_SECONDS) s"; \
	  $(FUZZ_DIR)/fuzz/$${target}_fuzzer $$dictionary -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/artifacts/$$target- $(FUZZ_DIR)/corpus/$$target fuzz/corpus/$$target \
	    || exit 1; \
	done

soak: build
	./$(BUILD_DIR)/quorvane-soak --seconds $(SOAK_SECONDS) --cli $(BUILD_DIR)/quorvane-cli

# The Debian package, $(BUILD_DIR)/quorvane_<version>_<arch>.deb, and its check:
# installed on this machine, tried from the installed paths, removed again.
PACKAGE_TEST_PACKAGES = dpkg-dev file lintian desktop-file-utils man-db bash-completion

.PHONY: package package-deps package-test

package-deps:
	$(call install_missing,$(PACKAGE_TEST_PACKAGES))

package: package-deps build
	rm -f $(BUILD_DIR)/quorvane_*.deb
	cd $(BUILD_DIR) && cpack -G DEB

package-test: package
	packaging/package_test.sh $(BUILD_DIR)/quorvane_*.deb
