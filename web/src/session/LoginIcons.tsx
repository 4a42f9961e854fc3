// Small line icons of the login story; decorative.
const common = {
  width: 18,
  height: 18,
  viewBox: "0 0 24 24",
  fill: "none",
  stroke: "currentColor",
  strokeWidth: 1.6,
  strokeLinecap: "round" as const,
  strokeLinejoin: "round" as const,
  "aria-hidden": true,
  focusable: false,
};

export function FilesIcon() {
  return (
    <svg {...common}>
      <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
      <path d="M14 3v5h5M9 13h6M9 17h4" />
    </svg>
  );
}

export function ResearchIcon() {
  return (
    <svg {...common}>
      <circle cx="11" cy="11" r="6" />
      <path d="m20 20-4.2-4.2M8.5 11h5M11 8.5v5" />
    </svg>
  );
}

export function PaperIcon() {
  return (
    <svg {...common}>
      <path d="M4 20h4L19 9a2.1 2.1 0 0 0-3-3L5 17z" />
      <path d="M14 8l3 3M13 20h7" />
    </svg>
  );
}
