import "../../styles/account-school.css";

import { useEffect, useId, useRef, useState } from "react";

import type { School } from "../../api/contracts/userRecords";

export interface SchoolFieldProps {
  loadSchools: () => Promise<School[]>;
  /** "" (nothing chosen), "none", or a school id as text. */
  value: string;
  onChange: (value: string) => void;
  disabled?: boolean;
}

type LoadState = { status: "loading" } | { status: "failed" } | { status: "loaded"; schools: School[] };

/** The school selector shared by the login screen and the first-use school screen. */
export function SchoolField({ loadSchools, value, onChange, disabled = false }: SchoolFieldProps) {
  const id = useId();
  const latestLoad = useRef(loadSchools);
  latestLoad.current = loadSchools;
  const [attempt, setAttempt] = useState(0);
  const [state, setState] = useState<LoadState>({ status: "loading" });

  useEffect(() => {
    let current = true; // a load that ends after the field went away (or after a newer one began) is dropped
    setState({ status: "loading" });
    latestLoad.current().then(
      (schools) => current && setState({ status: "loaded", schools }),
      () => current && setState({ status: "failed" }),
    );
    return () => {
      current = false;
    };
  }, [attempt]);

  return (
    <div className="account-ui-school-field">
      <label htmlFor={id}>学校</label>
      <select
        id={id}
        value={value}
        onChange={(event) => onChange(event.target.value)}
        disabled={disabled || state.status !== "loaded"}
      >
        <option value="">{state.status === "loading" ? "正在加载学校…" : "请选择学校"}</option>
        {state.status === "loaded" && (
          <>
            <option value="none">无／其他院校（专业）</option>
            {state.schools.map((school) => (
              <option key={school.id} value={String(school.id)}>
                {school.name}
              </option>
            ))}
          </>
        )}
      </select>
      {state.status === "failed" && (
        <div className="account-ui-inline-error" role="alert">
          <span>学校列表加载失败</span>{" "}
          <button type="button" onClick={() => setAttempt((n) => n + 1)}>
            重试
          </button>
        </div>
      )}
    </div>
  );
}

/** The chosen school as the service wants it: null for "none", else the id as a number. */
export function schoolIdOf(choice: string): number | null {
  return choice === "none" ? null : Number(choice);
}
