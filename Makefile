# make run   installs what is missing, builds the application folder and starts the designer
# make test  installs what is missing, builds and runs every test headless (against real FTP and
#            SFTP servers that the tests start and stop themselves)
# make deb   builds the Debian package in its own build folder, $(DEB_BUILD)
# make bench builds and runs the benchmarks (the engine's, then the published form's in Chromium);
# make fuzz runs the description-file fuzzer for 60 s
# make format applies .clang-format to every C++ file

BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
DEB_BUILD  ?= build-deb
APP_DIR    := $(BUILD)/app

DEB_PACKAGES := build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools \
                libgl-dev libjpeg-dev libpng-dev fonts-liberation xvfb xauth \
                qt6-webengine-dev qt6-webengine-dev-tools \
                php-cli php-xml python3 apache2 libapache2-mod-php \
                libcurl4-openssl-dev python3-pyftpdlib python3-openssl openssl \
                vsftpd python3-asyncssh curl \
                libhiredis0.14 libmemcached11 libmemcachedutil2 libpcre2-posix3 libsodium23 \
                haxe nodejs chromium $(if $(shell command -v npm),,npm) \
                desktop-file-utils appstream groff-base xdotool x11-utils clang-format
FUZZ_PACKAGES := clang libclang-rt-dev

.PHONY: run test deb bench fuzz format build deps fuzz-deps test-servers clean

run: build
	$(APP_DIR)/formelion

test: build test-servers
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# A build of its own, which no run of the designer has written into, installed under /usr.
deb: deps
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	    -DFORMELION_TESTS=OFF
	cmake --build $(DEB_BUILD)
	cd $(DEB_BUILD) && cpack
	@echo "Install it with: sudo apt install ./$(DEB_BUILD)/formelion_*.deb"

# proftpd for the upload tests, unpacked from Debian's packages into the build tree (libraries it
# needs are in DEB_PACKAGES): it cannot be installed beside vsftpd.
test-servers: deps
	@bash tools/fetch-proftpd.sh $(BUILD)/test-servers/proftpd

bench: build
	$(BUILD)/bench/formelion_bench
	FORMELION_APP_DIR=$(APP_DIR) node bench/web_runtime_bench.js

fuzz: fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DFORMELION_FUZZ=ON \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) --target fuzz_description
	mkdir -p $(FUZZ_BUILD)/corpus
	QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=fuzz/lsan.supp:print_suppressions=0 \
	    UBSAN_OPTIONS=print_stacktrace=1 \
	    $(FUZZ_BUILD)/fuzz/fuzz_description -max_total_time=60 -artifact_prefix=$(FUZZ_BUILD)/ \
	    -max_len=4096 -timeout=10 $(FUZZ_BUILD)/corpus fuzz/corpus

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD)

# Installs only the Debian packages that are not there yet.
deps:
	@bash tools/install-packages.sh $(DEB_PACKAGES)
	@$(MAKE) --no-print-directory node_modules/.installed

# The npm packages (the browsers' Flash player, the browser driver and axe-core of the browser
# tests), again only when the lock file has changed since they were installed.
node_modules/.installed: package.json $(wildcard package-lock.json)
	@if [ -f package-lock.json ]; then npm ci --no-audit --no-fund; \
	 else npm install --no-audit --no-fund; fi
	@touch $@

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

fuzz-deps:
	@bash tools/install-packages.sh $(FUZZ_PACKAGES)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
