import { act, screen } from "@testing-library/react";
import { renderToStaticMarkup } from "react-dom/server";
import { afterEach, describe, expect, it } from "vitest";

import page from "../../index.html?raw";
import { installFakeBridge } from "../test/fakeBridge";
import { InitialisingCard } from "./BootScreens";
import { bootDesktopApp } from "./bootDesktopApp";

// The root as the page arrives: index.html holds the initialising card, painted before the main
// script has loaded.
function pageRoot(): HTMLElement {
  const root = new DOMParser().parseFromString(page, "text/html").getElementById("root");
  if (!root) throw new Error("index.html has no #root");
  return root;
}

describe("the initialising card in index.html", () => {
  let bridge: ReturnType<typeof installFakeBridge> | undefined;
  afterEach(() => bridge?.uninstall());

  it("is the card the first render draws, so nothing moves when the script takes over", () => {
    const rendered = document.createElement("div");
    rendered.innerHTML = renderToStaticMarkup(<InitialisingCard />);
    expect(pageRoot().innerHTML).toBe(rendered.innerHTML);
  });

  it("gives way to the boot's own screens instead of staying beside them", async () => {
    document.body.append(pageRoot());
    let release: (value: unknown) => void = () => {};
    bridge = installFakeBridge({ desktop_environment: () => new Promise((resolve) => (release = resolve)) });
    const booting = bootDesktopApp();
    await act(async () => {});
    expect(screen.getAllByRole("status")).toHaveLength(1);
    release(null);
    await act(() => booting);
    expect(screen.getByRole("alert")).toHaveTextContent("Desktop 原生环境配置不可用。");
    expect(screen.queryByRole("status")).toBeNull();
  });
});
