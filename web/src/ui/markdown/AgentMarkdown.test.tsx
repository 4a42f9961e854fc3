import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { AgentMarkdown } from "./AgentMarkdown";

describe("AgentMarkdown", () => {
  it("opens web addresses outside, shows other links as text and keeps raw HTML and images inert", () => {
    const { container } = render(
      <AgentMarkdown
        content={
          "[来源](https://example.org/a) [报告](report.md) [脚本](javascript:alert(1)) [相对](/settings) <img src=x onerror=alert(1)> ![图](https://example.org/x.png)\n\n| a | b |\n|---|---|\n| 1 | 2 |"
        }
      />,
    );
    const outside = screen.getByRole("link", { name: "来源" });
    expect(outside).toHaveAttribute("href", "https://example.org/a");
    expect(outside).toHaveAttribute("target", "_blank");
    expect(outside).toHaveAttribute("rel", "noopener noreferrer");
    expect(screen.getAllByRole("link")).toHaveLength(1);
    for (const text of ["报告", "脚本", "相对"]) expect(screen.getByText(text).tagName).toBe("SPAN");
    expect(container.querySelector("img")).toBeNull();
    expect(screen.getByText("图")).toBeInTheDocument();
    expect(container.querySelector("table")).not.toBeNull();
  });
});
