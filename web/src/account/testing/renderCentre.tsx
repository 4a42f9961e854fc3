import { render } from "@testing-library/react";
import { useState, useSyncExternalStore } from "react";
import { vi } from "vitest";

import type { SettingsSection } from "../centre/settingsSections";
import { UpdateControllerContext } from "../../updates/updateContext";
import { UpdateController } from "../../updates/updateController";
import { fakePorts } from "../../updates/testing/fakeUpdates";
import { SettingsCentre } from "../centre/SettingsCentre";
import { createAccountRuntime } from "../store/accountRuntime";
import { fakeAccountPorts, fakeScheduler } from "./fakeAccountPorts";

/** The account centre over a real store with fake ports, inside an update controller, as the frame shows it. */
export async function renderCentre(initial: SettingsSection, ports = fakeAccountPorts()) {
  const scheduler = fakeScheduler();
  const store = createAccountRuntime({ ports, scheduler });
  await store.activate();
  const updater = new UpdateController(fakePorts({ enabled: false }));
  const beforeOpenUpdateRef: { current: (() => boolean) | null } = { current: null };
  const onSetTheme = vi.fn();

  function Host() {
    const [section, setSection] = useState(initial);
    const snapshot = useSyncExternalStore(store.subscribe, store.getSnapshot);
    return (
      <SettingsCentre
        runtime={store}
        snapshot={snapshot}
        visible
        section={section}
        theme="light"
        themePreferenceIssue={null}
        beforeOpenUpdateRef={beforeOpenUpdateRef}
        onSelectSection={setSection}
        onReturn={() => undefined}
        onToggleTheme={() => undefined}
        onSetTheme={onSetTheme}
      />
    );
  }

  const view = render(
    <UpdateControllerContext.Provider value={updater}>
      <Host />
    </UpdateControllerContext.Provider>,
  );
  return { view, store, ports, scheduler, updater, beforeOpenUpdateRef };
}
