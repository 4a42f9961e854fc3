import { act, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";

import { composeDesktopApp } from "./composeDesktopApp";
import { DesktopRoot } from "./DesktopRoot";
import { installFakeBridge } from "../test/fakeBridge";
import { settle } from "../updates/testing/fakeUpdates";

describe("the update controller in the composition", () => {
  let bridge: ReturnType<typeof installFakeBridge> | undefined;
  afterEach(() => bridge?.uninstall());

  it("is created by the composition, and checks only once the root view has mounted", async () => {
    bridge = installFakeBridge({
      desktop_environment: () => ({ target: "production", apiBaseUrl: "https://api.tessary.tech" }),
      "plugin:app|version": () => "0.1.48",
      "plugin:updater|check": () => null,
      "plugin:http|fetch": () => Promise.reject("offline"),
    });
    const composition = await composeDesktopApp();
    const checks = () => bridge!.calls.filter((call) => call.cmd === "plugin:updater|check").length;
    expect(composition.updater.getSnapshot()).toMatchObject({ enabled: true, phase: "idle" });
    expect(checks()).toBe(0);

    const { container } = render(<DesktopRoot composition={composition} />);
    await act(settle);
    expect(checks()).toBe(1);
    expect(composition.updater.getSnapshot().phase).toBe("current");
    expect(container.firstElementChild).toHaveClass("desktop-update-content");
  });
});
